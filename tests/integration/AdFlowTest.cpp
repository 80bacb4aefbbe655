#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "desktop/AdOverlay.h"
#include "desktop/DesktopPlugin.h"
#include "engine/audio/AudioListener.h"
#include "services/ads/NativeAdsMediationProxy.h"
#include "services/ads/PinegroveAdManagers.h"

namespace integration::testing {
namespace {

using Strings = std::vector<std::string>;

// The kit polls rewarded videos 11 s after the manager wakes and interstitials 31 s after; the
// stand-in has its ads loaded long before.
constexpr double kRewardedReady = 11.5;
constexpr double kInterstitialReady = 31.5;

class AdFlowTest : public KitTest {
 protected:
  // Notes every event of the ad manager, in the order raised.
  void Journal() {
    PinegroveAdManagers::AdFinished.Add(
        [this](const std::string& tag) { events.push_back("AdFinished(" + tag + ")"); });
    PinegroveAdManagers::AdNotFinished.Add(
        [this](const std::string& tag) { events.push_back("AdNotFinished(" + tag + ")"); });
    PinegroveAdManagers::InterstitialShown.Add([this] { events.push_back("InterstitialShown"); });
    PinegroveAdManagers::AdInterFinished.Add([this] { events.push_back("AdInterFinished"); });
  }

  Strings events;
};

TEST_F(AdFlowTest, AnInterstitialRunsFromTheRequestToTheTapOnItsCloseControl) {
  plugin::DesktopPlugin& standIn = Install();
  Journal();
  PinegroveAdManagers& ads = PinegroveAdManagers::Instance();
  StepUntil(kInterstitialReady);
  ASSERT_TRUE(ads.IsInterstitialAdReady());

  ads.ShowInterstitialAd();
  EXPECT_EQ(events, Strings{"InterstitialShown"});
  const plugin::AdOverlay* overlay = standIn.ads().overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->kind(), plugin::AdOverlay::Kind::Interstitial);
  const glm::vec2 close = ScreenCenter(overlay->closeControl());

  // No close control while the countdown runs: the tap goes nowhere.
  Tap(close);
  EXPECT_EQ(standIn.ads().overlay(), overlay);
  driver.StepSeconds(standIn.settings().ads.interstitialSeconds);
  ASSERT_TRUE(overlay->closeAvailable());
  EXPECT_EQ(events, Strings{"InterstitialShown"});

  Tap(close);
  EXPECT_EQ(events, (Strings{"InterstitialShown", "AdInterFinished"}));
  EXPECT_EQ(standIn.ads().overlay(), nullptr);
  EXPECT_FALSE(ads.IsInterstitialAdReady());
  // The closed ad restarted the poll, and the stand-in has loaded the next by its first question.
  driver.StepSeconds(NativeAdsMediationProxy::kInterstitialPollPeriod + 0.1);
  EXPECT_TRUE(ads.IsInterstitialAdReady());
}

struct RewardedCase {
  std::string name;
  double failureRate;
  // How long the player watches before tapping the close control; 0 when the show fails and
  // nothing is shown.
  double watchSeconds;
  Strings events;

  friend void PrintTo(const RewardedCase& tested, std::ostream* out) { *out << tested.name; }
};

class RewardedFlowTest : public AdFlowTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedFlowTest, PausesTheAudioUntilTheVideoEndsAndReportsHowItEnded) {
  const RewardedCase& param = GetParam();
  plugin::PluginSettings settings;
  settings.ads.failureRate = param.failureRate;
  plugin::DesktopPlugin& standIn = Install(settings);
  Journal();
  PinegroveAdManagers& ads = PinegroveAdManagers::Instance();
  StepUntil(kRewardedReady);
  ASSERT_TRUE(ads.IsRewardedVideoAdReady());

  engine::AudioListener::SetVolume(0.6f);
  ads.ShowRewardedAd(
      "hint", [this](bool shown) { events.push_back(shown ? "before(true)" : "before(false)"); },
      [this] { events.push_back("callback"); });
  EXPECT_TRUE(engine::AudioListener::pause());

  if (param.watchSeconds > 0.0) {
    const plugin::AdOverlay* overlay = standIn.ads().overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->kind(), plugin::AdOverlay::Kind::Rewarded);
    const glm::vec2 close = ScreenCenter(overlay->closeControl());
    driver.StepSeconds(param.watchSeconds / 2.0);
    EXPECT_TRUE(engine::AudioListener::pause());
    driver.StepSeconds(param.watchSeconds / 2.0);
    // The reward comes while the video is still on the screen, and the audio comes back with it;
    // the video stays available until it is closed.
    const bool rewarded = param.watchSeconds > settings.ads.rewardedSeconds;
    EXPECT_EQ(engine::AudioListener::pause(), !rewarded);
    EXPECT_TRUE(ads.IsRewardedVideoAdReady());
    Tap(close);
  } else {
    driver.Step();
  }

  EXPECT_EQ(events, param.events);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
  EXPECT_EQ(standIn.ads().overlay(), nullptr);
  EXPECT_FALSE(ads.IsRewardedVideoAdReady());
  driver.StepSeconds(NativeAdsMediationProxy::kRewardedVideoPollPeriod + 0.1);
  EXPECT_TRUE(ads.IsRewardedVideoAdReady());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RewardedFlowTest,
    ::testing::Values(
        RewardedCase{"WatchedToTheEnd", 0.0, 6.0, {"before(true)", "AdFinished(hint)", "callback"}},
        RewardedCase{"ClosedEarly", 0.0, 2.0, {"before(true)", "AdNotFinished(hint)"}},
        RewardedCase{"ShowFails", 1.0, 0.0, {"before(true)", "AdNotFinished(hint)"}}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace integration::testing
