#include "desktop/StandInAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace plugin::testing {
namespace {

using Strings = std::vector<std::string>;

// What the game's scene would get of the player's input: presses on a full-screen button of its
// own canvas, and frames in which a behaviour sees a finger down.
class GameInput final : public engine::Cloneable<GameInput, engine::Behaviour> {
 public:
  GameInput() { AddFrameCalls(engine::FrameCalls::Update); }

  int clicks = 0;
  // Counts frames, not fingers: Update returns at the first touch that is not cancelled, so two
  // fingers in one frame add one, and a frame holding only cancelled touches adds nothing.
  int framesTouched = 0;

 protected:
  void Update() override {
    for (const engine::Touch& touch : engine::Input::touches()) {
      if (touch.phase != engine::TouchPhase::Canceled) {
        ++framesTouched;
        return;
      }
    }
  }
};

class StandInAdsTest : public PluginTest {
 protected:
  // Starts the warm-up for the default settings, so a test that needs nothing special can go
  // straight to WarmUp.
  void SetUp() override {
    PluginTest::SetUp();
    Call("Android_InitializeAds");
  }

  // Hides the base version, because a newly installed plugin has ads that are not yet initialised.
  // Tests about that very state call PluginTest::Install by its full name.
  void Install(PluginSettings settings) {
    PluginTest::Install(std::move(settings));
    Call("Android_InitializeAds");
  }

  // Steps a little past the limit, 2.05 seconds with the default of 2, so the result does not hang
  // on rounding at the exact moment. Reads the installed settings, so it fits shortened warm-ups
  // too.
  void WarmUp() { StepSeconds(plugin->settings().ads.warmupSeconds + 0.05); }

  // Null while no full-screen ad is open. The overlay goes away when it closes, so ask again after
  // a step or tap instead of keeping the pointer.
  AdOverlay* Overlay() { return plugin->ads().overlay(); }

  // Needs an open overlay, as the control's position is read from it.
  void TapClose() { Tap(ScreenCenter(Overlay()->closeControl())); }

  GameInput& AddGameScene() {
    engine::GameObject& root = engine::Scene::current().CreateGameObject("Game");
    root.AddComponent<engine::Canvas>();
    engine::GameObject& button = engine::Scene::current().CreateGameObject("Play");
    button.transform().SetParent(&root.transform(), false);
    auto& rect = button.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners of the parent with no extra size stretch the button over the
    // whole canvas, so a tap anywhere that reaches the game counts as a click.
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
    button.AddComponent<engine::Image>();
    auto& input = root.AddComponent<GameInput>();
    // The listener holds a reference to the component on the root object, so the root must outlive
    // any click on the button.
    button.AddComponent<engine::Button>().onClick.AddListener([&input] { ++input.clicks; });
    return input;
  }

  static constexpr glm::vec2 kMiddle{270.0f, 480.0f};
};

TEST_F(StandInAdsTest, AdsBecomeAvailableOnlyAfterTheWarmUp) {
  PluginTest::Install(PluginSettings{});
  EXPECT_FALSE(Call<bool>("Android_InterstitialAdAvilable"));
  // Five seconds is well beyond the warm-up, which shows that time before the initialise call does
  // not count towards it.
  StepSeconds(5.0);
  EXPECT_FALSE(Call<bool>("Android_RewardVideoIsAvailable")) << "not initialised";

  Call("Android_InitializeAds");
  // With the default of 2 seconds, 1.9 is just short of the limit and the further 0.15 brings the
  // total to 2.05.
  StepSeconds(1.9);
  EXPECT_FALSE(Call<bool>("Android_InterstitialAdAvilable"));
  EXPECT_FALSE(Call<bool>("Android_RewardVideoIsAvailable"));
  StepSeconds(0.15);
  EXPECT_TRUE(Call<bool>("Android_InterstitialAdAvilable"));
  EXPECT_TRUE(Call<bool>("Android_RewardVideoIsAvailable"));
}

// Waits fifteen warm-ups' worth of time, so a later attempt at filling would have had its chance
// to succeed.
TEST_F(StandInAdsTest, WithoutFillNoAdIsEverAvailable) {
  PluginSettings settings;
  settings.ads.fillRate = 0.0;
  Install(settings);
  StepSeconds(30.0);
  EXPECT_FALSE(Call<bool>("Android_InterstitialAdAvilable"));
  EXPECT_FALSE(Call<bool>("Android_RewardVideoIsAvailable"));
}

TEST_F(StandInAdsTest, FillDrawsFromTheEngineGeneratorSoASeedReplaysIt) {
  PluginSettings settings;
  settings.ads.fillRate = 0.5;
  settings.ads.warmupSeconds = 0.5;
  // Seeds the generator and installs a new plugin, so both runs begin from the same state, then
  // writes down one digit for each half second: 1 for a video available, 0 for none.
  const auto availability = [&] {
    engine::Random::SetSeed(7);
    Install(settings);
    std::string seen;
    for (int i = 0; i < 24; ++i) {
      StepSeconds(0.5);
      seen += Call<bool>("Android_RewardVideoIsAvailable") ? '1' : '0';
      // An available video is shown and closed so that it is used up. Otherwise the first success
      // would stay available and the rest of the digits would say nothing about further draws.
      if (seen.back() == '1') {
        Call("Android_ShowRewardVideoAds");
        Overlay()->Close();
        Step();
      }
    }
    return seen;
  };
  const std::string first = availability();
  EXPECT_EQ(availability(), first);
  // Both digits have to occur, or two constant strings would match without showing that anything
  // was drawn.
  EXPECT_NE(first.find('0'), std::string::npos) << first;
  EXPECT_NE(first.find('1'), std::string::npos) << first;
}

TEST_F(StandInAdsTest, AnInterstitialClosesOnlyAfterItsCountdownAndThenReportsSuccess) {
  WarmUp();
  Call("Android_ShowInterstitialAds");
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->kind(), AdOverlay::Kind::Interstitial);
  EXPECT_FALSE(Overlay()->closeAvailable());
  // Read once and used for both taps, so the refused and the accepted one land on the same spot.
  const glm::vec2 close = ScreenCenter(Overlay()->closeControl());
  // Neither a tap on the control nor a direct Close may end the ad early. The default countdown is
  // 3 seconds: 2.5 leaves it running, and the 0.6 that follows carries it past the end.
  Tap(close);
  Overlay()->Close();
  StepSeconds(2.5);
  ASSERT_NE(Overlay(), nullptr) << "closed during its countdown";
  EXPECT_TRUE(Heard().empty());

  StepSeconds(0.6);
  EXPECT_TRUE(Overlay()->closeAvailable());
  EXPECT_TRUE(Heard().empty()) << "an interstitial reports when it closes";
  Tap(close);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(Heard(), Strings{"Unity_InterstitialFinishedAdsCallBack(true)"});
  EXPECT_EQ(engine::GameObject::Find("DesktopAdOverlay"), nullptr);

  EXPECT_FALSE(Call<bool>("Android_InterstitialAdAvilable")) << "the shown ad was used up";
  // A used-up ad takes another full warm-up before the next is ready.
  WarmUp();
  EXPECT_TRUE(Call<bool>("Android_InterstitialAdAvilable"));
}

TEST_F(StandInAdsTest, ARewardedVideoRewardsWhenTheCountdownEndsThenReportsTheClose) {
  WarmUp();
  Call("Android_ShowRewardVideoAds");
  ASSERT_NE(Overlay(), nullptr);
  // The default countdown is 5 seconds, so 4.9 is still silent and 5.1 has earned the reward.
  // Unlike an interstitial, the video reports at that moment, with the overlay still open, and
  // sends a second message when the player closes it.
  StepSeconds(4.9);
  EXPECT_TRUE(Heard().empty());
  StepSeconds(0.2);
  EXPECT_TRUE(Overlay()->countdownEnded());
  EXPECT_EQ(Heard(), Strings{"Unity_RewardVideoFinishedAdsCallBack(true)"});
  StepSeconds(3.0);
  EXPECT_TRUE(Heard().empty()) << "the close waits for the player";

  TapClose();
  EXPECT_EQ(Heard(), Strings{"Unity_RewardVideoCloseFinishedAdsCallBack(true)"});
  EXPECT_FALSE(Call<bool>("Android_RewardVideoIsAvailable"));
}

TEST_F(StandInAdsTest, ClosingARewardedVideoEarlyEarnsNoReward) {
  WarmUp();
  Call("Android_ShowRewardVideoAds");
  StepSeconds(1.0);
  TapClose();
  // An early close sends both messages at once: false for the reward, then true for the close
  // itself, because the ad was shown and left.
  EXPECT_EQ(Heard(), (Strings{"Unity_RewardVideoFinishedAdsCallBack(false)",
                              "Unity_RewardVideoCloseFinishedAdsCallBack(true)"}));
  // Runs past the point where the countdown would have ended, to catch a reward that arrives after
  // the close.
  StepSeconds(6.0);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(StandInAdsTest, TheBackKeyActsAsTheCloseControl) {
  WarmUp();
  Call("Android_ShowRewardVideoAds");
  StepSeconds(1.0);
  // Scripted input is keyed by frame number, so the key is placed in the frame that the next Step
  // runs.
  script.KeyDown(engine::Time::frameCount() + 1, engine::Key::Escape);
  Step();
  EXPECT_EQ(Heard(), (Strings{"Unity_RewardVideoFinishedAdsCallBack(false)",
                              "Unity_RewardVideoCloseFinishedAdsCallBack(true)"}));

  // One warm-up readied both kinds of ad, so the interstitial can open although the video has just
  // been used.
  Call("Android_ShowInterstitialAds");
  script.KeyDown(engine::Time::frameCount() + 1, engine::Key::Escape);
  StepSeconds(1.0);
  EXPECT_NE(Overlay(), nullptr) << "an interstitial cannot be left during its countdown";
}

TEST_F(StandInAdsTest, WhileAVideoShowsTheGameGetsNoInputAndAfterwardsItDoes) {
  GameInput& game = AddGameScene();
  WarmUp();
  // A finger already down when the video starts is cancelled, not left pressed behind it.
  script.Press(engine::Time::frameCount() + 1, kMiddle, 1);
  // The finger goes down in this frame and the game sees it once. The count must stay at 1 until
  // the video closes, whatever fingers 1 and 2 do meanwhile.
  Step();
  EXPECT_EQ(game.framesTouched, 1);
  Call("Android_ShowRewardVideoAds");
  Step();
  Tap(kMiddle);
  script.Drag(engine::Time::frameCount() + 1, engine::Time::frameCount() + 5, kMiddle,
              kMiddle + glm::vec2(0.0f, 100.0f), 2);
  StepSeconds(1.0);
  script.Release(engine::Time::frameCount() + 1, kMiddle, 1);
  Step();
  EXPECT_EQ(game.framesTouched, 1);
  EXPECT_EQ(game.clicks, 0);

  TapClose();
  Tap(kMiddle);
  EXPECT_EQ(game.clicks, 1);
  // SetSource returns the source it replaces, so getting the script back proves that the overlay
  // restored it; setting the same source again changes nothing.
  EXPECT_EQ(engine::Input::SetSource(&script), &script) << "the game's own source is back";
}

TEST_F(StandInAdsTest, AShowThatCannotBeServedFailsAtOnce) {
  struct Case {
    const char* name;
    double failureRate;
    bool warmUp;
  };
  // Two different reasons give the same answer: no ad loaded yet, and a loaded ad whose show fails
  // every time at a rate of 1. A video that never opened reports false for the close as well,
  // where one left early reports true.
  for (const Case& at :
       {Case{"before any ad loaded", 0.0, false}, Case{"an ad that fails to show", 1.0, true}}) {
    SCOPED_TRACE(at.name);
    PluginSettings settings;
    settings.ads.failureRate = at.failureRate;
    Install(settings);
    if (at.warmUp) {
      WarmUp();
    }
    Call("Android_ShowInterstitialAds");
    Call("Android_ShowRewardVideoAds");
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Heard(), (Strings{"Unity_InterstitialFinishedAdsCallBack(false)",
                                "Unity_RewardVideoFinishedAdsCallBack(false)",
                                "Unity_RewardVideoCloseFinishedAdsCallBack(false)"}));
  }
}

TEST_F(StandInAdsTest, ASecondShowWhileOneIsOpenFailsAndLeavesTheOpenOne) {
  WarmUp();
  Call("Android_ShowRewardVideoAds");
  AdOverlay* open = Overlay();
  Call("Android_ShowInterstitialAds");
  EXPECT_EQ(Overlay(), open);
  EXPECT_EQ(Heard(), Strings{"Unity_InterstitialFinishedAdsCallBack(false)"});
  EXPECT_TRUE(Call<bool>("Android_InterstitialAdAvilable")) << "the refused show used nothing";
}

TEST_F(StandInAdsTest, TheBannerIsAStripAlongTheBottomThatReportsClicks) {
  PluginTest::Install(PluginSettings{});
  Call("Android_ShowBannerAds");
  EXPECT_EQ(plugin->ads().banner(), nullptr) << "shown before the ads were initialised";

  Call("Android_InitializeAds");
  Call("Android_ShowBannerAds");
  // The second show must not add a strip. If it did, closing would leave one behind and the search
  // at the end would find it.
  Call("Android_ShowBannerAds");
  engine::GameObject* banner = plugin->ads().banner();
  ASSERT_NE(banner, nullptr);
  auto* strip = banner->GetComponentInChildren<engine::Button>();
  ASSERT_NE(strip, nullptr);
  const engine::UiFrame frame = engine::RectTransform::FrameOf(strip->transform());
  EXPECT_FLOAT_EQ(frame.rect.size().x, engine::Canvas::RootOf(strip->transform())->size().x);
  const glm::vec2 center = ScreenCenter(*strip);
  // Screen positions count up from the bottom edge, so the centre has to lie within the lowest 96
  // of 960.
  EXPECT_LT(center.y, 960.0f * 0.1f);

  Tap(center);
  EXPECT_EQ(Heard(), Strings{"Unity_BannerClickFinshedAdsCallBack(true)"});
  Call("Android_CloseBannerAds");
  Step();
  EXPECT_EQ(engine::GameObject::Find("DesktopAdBanner"), nullptr);
}

TEST_F(StandInAdsTest, UninstallingTakesTheAdsDownWithoutAWord) {
  WarmUp();
  Call("Android_ShowBannerAds");
  Call("Android_ShowRewardVideoAds");
  DesktopPlugin::Uninstall();
  // Longer than the video's 5-second countdown, so an overlay that outlived the plugin would have
  // reported by now. From here on the objects are looked up by name, because Overlay() would go
  // through the uninstalled plugin.
  StepSeconds(6.0);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(engine::GameObject::Find("DesktopAdOverlay"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("DesktopAdBanner"), nullptr);
  EXPECT_EQ(engine::Input::SetSource(&script), &script) << "the game's own source is back";
}

}  // namespace
}  // namespace plugin::testing
