#include <string_view>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "crafting/Pencil.h"
#include "desktop/AdOverlay.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/RuntimePermissions.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/Set.h"
#include "game/SetStage.h"
#include "progression/Ad.h"
#include "progression/AdButton.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/FinishStage.h"
#include "progression/MisteryBox.h"
#include "support/HeadlessSceneTest.h"
#include "support/UiScreenPoint.h"

namespace {

// The shipped content assembled into a scene on a phone's 540 × 960 screen, started headless on
// a fresh install behind the desktop plugin (an adult who signs in, ads that load in two seconds
// and really show), and played by taps as a player plays it: the system grants the phone-state
// permission when asked.
class RoundSceneTest : public HeadlessSceneTest {
 protected:
  void SetUp() override {
    HeadlessSceneTest::SetUp();
    engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::NotRequested);
    previousPrompt_ = engine::RuntimePermissions::SetPrompt(
        [](std::string_view, const engine::RuntimePermissions::Answer& answer) {
          answer(engine::PermissionAnswer::Allow);
        });
    plugin = &plugin::DesktopPlugin::Install({});
    Assemble();
    driver.Step();
    game = scene.game.Get();
  }
  void TearDown() override {
    plugin::DesktopPlugin::Uninstall();
    HeadlessSceneTest::TearDown();
    engine::RuntimePermissions::SetPrompt(std::move(previousPrompt_));
  }

  using HeadlessSceneTest::Tap;
  void Tap(std::string_view name) {
    engine::GameObject& element = Element(name);
    ASSERT_TRUE(element.activeInHierarchy()) << name << " is not on the screen";
    Tap(element);
  }
  // The consent, the permission and the sign-in, then the shelf's set slides in.
  void StartUp() {
    Tap("Privacy agree");
    Tap("Permission continue");
    driver.StepSeconds(3.0);
  }
  // Every cutter skipped on the lathe; the Finish stage's timeline has run.
  void PlayToTheFinish() {
    Tap("Play");
    driver.StepSeconds(2.0);
    Tap("Choose");
    driver.StepSeconds(2.0);
    for (int cutter = 0; cutter < 20 && game->stage == Stage::Cut; ++cutter) {
      Tap("Skip");
      driver.StepSeconds(1.5);
    }
    ASSERT_EQ(game->stage, Stage::Finish);
    driver.StepSeconds(8.0);
  }
  // An offer pressed once a video is ready (its spinner turns until then), the desktop plugin's
  // countdown watched to its end and the video closed. False when no video ran.
  //
  // An offer that turned ready stops asking, so after another offer's video it stays pressable
  // while the service reports no video until its next poll; pressed then, it offers only the
  // close button (which grants the reward). The player here waits for the service.
  bool WatchTheVideoOf(std::string_view offer) {
    const auto& button = *Element(offer).GetComponent<engine::Button>();
    for (int second = 0;
         second < 30 && !(button.interactable && BasicBehaviour::ad()->rewardReady()); ++second) {
      driver.StepSeconds(1.0);
    }
    Tap(offer);
    const plugin::AdOverlay* video = plugin->ads().overlay();
    EXPECT_NE(video, nullptr) << offer << " runs a video";
    if (video == nullptr) {
      return false;
    }
    EXPECT_EQ(video->kind(), plugin::AdOverlay::Kind::Rewarded);
    driver.StepSeconds(plugin->settings().ads.rewardedSeconds + 0.2);
    Tap(UiScreenCenter(video->closeControl()));
    return true;
  }
  // A round with every cutter skipped on the lathe; when the result is below 100 the repair's
  // countdown video is watched to its end and closed. The result screen stays up for `linger`
  // seconds before Finish is pressed. True when an interstitial runs before the shelf; it is
  // watched and closed too.
  bool PlayARound(double linger) {
    PlayToTheFinish();
    if (Element("Repair").activeInHierarchy()) {
      if (!WatchTheVideoOf("Repair")) {
        return false;
      }
      driver.StepSeconds(8.0);
    }
    driver.StepSeconds(linger);
    Tap("Finish");
    // The money and the stars fly first.
    for (int frame = 0; frame < 600 && game->stage != Stage::Set && !plugin->ads().overlay();
         ++frame) {
      driver.Step();
    }
    const plugin::AdOverlay* interstitial = plugin->ads().overlay();
    if (interstitial != nullptr) {
      EXPECT_EQ(interstitial->kind(), plugin::AdOverlay::Kind::Interstitial);
      EXPECT_FALSE(Element("Play").activeInHierarchy()) << "the shelf waits for the interstitial";
      driver.StepSeconds(plugin->settings().ads.interstitialSeconds + 0.2);
      Tap(UiScreenCenter(interstitial->closeControl()));
    }
    driver.StepSeconds(4.0);
    EXPECT_EQ(game->stage, Stage::Set);
    EXPECT_TRUE(Element("Play").activeInHierarchy());
    // The return to the shelf is where the rate prompt may ask; the player puts it off.
    if (Element("Rate prompt").activeInHierarchy()) {
      Tap("Rate later");
    }
    return interstitial != nullptr;
  }
  // Where an unturned element is drawn, in pixels from the bottom-left corner of the screen.
  static engine::Rect ScreenRect(const engine::Component& element) {
    const engine::UiFrame frame = engine::RectTransform::FrameOf(element.transform());
    const float scale = engine::Canvas::RootOf(element.transform())->scaleFactor();
    const glm::vec4 min = frame.toCanvas * glm::vec4(frame.rect.min, 0.0f, 1.0f);
    const glm::vec4 max = frame.toCanvas * glm::vec4(frame.rect.max, 0.0f, 1.0f);
    return {glm::vec2(min) * scale, glm::vec2(max) * scale};
  }

  plugin::DesktopPlugin* plugin = nullptr;
  Game* game = nullptr;

 private:
  engine::RuntimePermissions::Prompt previousPrompt_;
};

}  // namespace

TEST_F(RoundSceneTest,
       ARoundRepairedAndPaidExtraByVideosReturnsToTheShelfWithMoneyStarsAndThePencil) {
  StartUp();
  ASSERT_EQ(game->stage, Stage::Set);
  PlayToTheFinish();
  FinishStage& result = *game->finishStage.Get();
  ASSERT_TRUE(result.repair.Get()->gameObject().activeInHierarchy())
      << "a skipped pencil is offered its repair";

  // The repair is a countdown video of the desktop plugin.
  ASSERT_TRUE(WatchTheVideoOf("Repair"));
  driver.StepSeconds(8.0);
  Pencil& carved = *BasicBehaviour::pencil.Get();
  EXPECT_EQ(carved.score, 100);
  ASSERT_NE(carved.badge.Get(), nullptr) << "the finished pencil carries its badge";
  // Drawn on the pencil's side that faces the camera, on the screen, where no control covers it.
  const engine::Camera& camera = *engine::Camera::main();
  const glm::vec3 badge = camera.WorldToScreenPoint(carved.badge.Get()->transform().position());
  const glm::vec3 body = camera.WorldToScreenPoint(carved.transform().position());
  EXPECT_LT(badge.z, body.z - 1.0f) << "in front of the pencil, not inside it";
  const engine::Rect screen{{0.0f, 0.0f}, {540.0f, 960.0f}};
  EXPECT_TRUE(screen.Contains(glm::vec2(badge)));
  for (const char* control : {"Earning plate", "Repair", "Factor", "Retry", "Finish"}) {
    const engine::GameObject& element = Element(control);
    EXPECT_FALSE(
        element.activeInHierarchy() &&
        ScreenRect(*element.GetComponent<engine::RectTransform>()).Contains(glm::vec2(badge)))
        << control << " covers the badge";
  }

  // Extra money is another video, shown once the bonus count has finished on a pass.
  int before = Data::money();
  ASSERT_TRUE(Element("Factor").activeInHierarchy());
  ASSERT_TRUE(WatchTheVideoOf("Factor"));
  driver.StepSeconds(3.0);
  EXPECT_EQ(Data::money(), before + result.GetFactorValue());

  before = Data::money();
  Tap("Finish");
  driver.StepSeconds(4.0);
  EXPECT_EQ(game->stage, Stage::Set);
  EXPECT_GT(Data::money(), before + 100) << "the score and the perfect bonus are paid";
  EXPECT_EQ(game->moneyText.Get()->text, "$" + std::to_string(Data::money()));
  EXPECT_EQ(Data::mistery(), 3) << "a star each";
  const Set* shelf = BasicBehaviour::set.Get();
  ASSERT_NE(shelf, nullptr);
  const Pencil* slot = shelf->pencils.front().Get();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->score, 100) << "the carved pencil is back in its slot, read from its file";
  EXPECT_NE(slot->badge.Get(), nullptr);
}

TEST_F(RoundSceneTest, AnInterstitialRunsBeforeTheShelfOnlyOnceTheLevelAndTheDelayAllow) {
  StartUp();
  const double delay = content.definitions.scene.interstitialDelay + 1.0;
  ASSERT_EQ(content.definitions.scene.interstitialLevel1, 2);
  EXPECT_FALSE(PlayARound(delay)) << "level 0";
  EXPECT_FALSE(PlayARound(delay)) << "level 1";
  EXPECT_TRUE(PlayARound(delay)) << "level 2, the last video long over";
  EXPECT_FALSE(PlayARound(0.0)) << "level 3, but the interstitial ended moments ago";
}

TEST_F(RoundSceneTest, TheStagesControlsStayClearOfTheDesktopBanner) {
  StartUp();
  const engine::GameObject* banner = engine::GameObject::Find("DesktopAdBanner");
  ASSERT_NE(banner, nullptr) << "the banner shows once the ads are set up";
  const auto& strip = *banner->GetComponentInChildren<engine::Image>();
  const engine::Canvas& screenCanvas = *engine::Canvas::RootOf(Element("Play").transform());
  const float keptClear = content.definitions.layout.bannerHeight;
  // Portrait phones from 9:21 to a 3:4 tablet, then desktop windows: landscape, wide and nearly
  // square.
  for (const glm::ivec2 screen :
       {glm::ivec2(540, 960), glm::ivec2(1080, 2520), glm::ivec2(1080, 1920),
        glm::ivec2(1536, 2048), glm::ivec2(1920, 1080), glm::ivec2(1280, 720),
        glm::ivec2(2560, 1080), glm::ivec2(1280, 1024)}) {
    script.ScreenSize(engine::Time::frameCount() + 1, screen.x, screen.y);
    driver.Step();
    const float top = ScreenRect(strip).max.y;
    EXPECT_LE(top, keptClear * screenCanvas.scaleFactor() + 1e-3f)
        << "the banner fits the height kept clear for it on " << screen.x << "x" << screen.y;
    for (const char* control : {"Play", "Mistery open", "Mistery later", "Choose", "Unlock",
                                "Get money", "Repair", "Factor", "Retry", "Finish"}) {
      EXPECT_GT(ScreenRect(*Element(control).GetComponent<engine::RectTransform>()).min.y, top)
          << control << " on " << screen.x << "x" << screen.y;
    }
  }
}

TEST_F(RoundSceneTest, TheMysteryPrizeFliesFromTheChestOntoTheHudIcon) {
  Data::SetMistery(12);
  StartUp();
  SetStage& shelf = *game->setStage.Get();
  ASSERT_TRUE(shelf.unlockMistery.Get()->activeSelf()) << "twelve stars offer the box";
  const int prize = shelf.mistery.Get()->badgeIndex;
  const std::string name = game->badges.Get()->GetBadge(prize)->gameObject().name();
  ASSERT_TRUE(WatchTheVideoOf("Mistery open"));
  const engine::Camera& camera = *engine::Camera::main();
  const glm::vec2 icon = UiScreenCenter(*game->badgesIcon.Get()
                                             ->transform()
                                             .parent()
                                             ->gameObject()
                                             .GetComponent<engine::RectTransform>());
  const auto shown = [&]() -> const engine::GameObject* {
    for (Badge* badge : engine::FindObjectsOfType<Badge>()) {
      if (badge->gameObject().name().starts_with(name) && badge != game->badgesIcon.Get() &&
          badge->transform().parent() == nullptr) {
        return &badge->gameObject();
      }
    }
    return nullptr;
  };
  // The video's close, then the box bursts and the prize comes out of it.
  for (int frame = 0; frame < 60 && shown() == nullptr; ++frame) {
    driver.Step();
  }
  const engine::GameObject* copy = shown();
  ASSERT_NE(copy, nullptr) << "the prize comes out of the chest";
  driver.StepSeconds(MisteryBox::kPrizeGrow + MisteryBox::kPrizeShow);
  const glm::vec3 start = camera.WorldToScreenPoint(copy->transform().position());
  EXPECT_GT(start.z, 0.0f) << "in front of the camera";
  EXPECT_GT(glm::distance(glm::vec2(start), icon), 100.0f) << "shown in the middle first";
  driver.StepSeconds(MisteryBox::kPrizeFlight - 0.05);
  ASSERT_EQ(shown(), copy);
  const glm::vec3 landing = camera.WorldToScreenPoint(copy->transform().position());
  EXPECT_LT(glm::distance(glm::vec2(landing), icon), 20.0f) << "lands where the icon is drawn";
  driver.StepSeconds(0.2);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(game->badges.Get()->GetBadge(prize)->unlocked());
  EXPECT_EQ(Data::badge(), prize);
}
