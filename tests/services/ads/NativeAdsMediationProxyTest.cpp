/*
 * Checks the timing and messages of the proxy that talks to the ad plugin. After Initialize it
 * waits a second, then runs two polls, every 10 seconds for rewarded videos and every 30 for
 * interstitials, until the plugin says yes; the answers are kept as flags that the game reads.
 * Plugin messages travel through the static UnityHelper events to the proxy, which clears a flag,
 * restarts a poll or raises its own event. The tests set the plugin's flags, step frames and
 * compare the recorded call times.
 */
#include "services/ads/NativeAdsMediationProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "services/ads/AdsFixture.h"

namespace services::testing {
namespace {

class NativeAdsMediationProxyTest : public AdsTest {
 protected:
  // A proxy under a root object, made at time 0, noting what it raises.
  void SetUp() override {
    AdsTest::SetUp();
    parent = &engine::Scene::current().CreateGameObject("Parent");
    proxy = &NativeAdsMediationProxy::Create(parent->transform());
    // These handlers sit on the proxy, not on the UnityHelper events, so those events being empty
    // later tells about the proxy's own handlers.
    proxy->AddRewardedVideoFinished([this](bool v) { Note("RewardedVideoFinished", v); });
    proxy->AddInterstitialFinished([this](bool v) { Note("InterstitialFinished", v); });
    proxy->AddBannerClickFinished([this](bool v) { Note("BannerClickFinished", v); });
  }

  void Note(const std::string& event, bool value) {
    raised.push_back(event + (value ? "(true)" : "(false)"));
  }

  engine::GameObject* parent = nullptr;
  IAdMediationProxy* proxy = nullptr;
  std::vector<std::string> raised;
};

TEST_F(NativeAdsMediationProxyTest, LivesOnItsOwnObjectUnderTheGivenParent) {
  // The fixture holds the proxy by its interface, which the cast leaves to reach the component's
  // game object.
  auto* component = dynamic_cast<NativeAdsMediationProxy*>(proxy);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->gameObject().name(), "NativeMediationHelper");
  EXPECT_EQ(component->transform().parent(), &parent->transform());
}

TEST_F(NativeAdsMediationProxyTest, PollsStartASecondAfterInitializeAndAskEveryPeriodUntilReady) {
  proxy->Initialize();
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_InitializeAds"});
  StepUntil(75.0);
  // The second of waiting comes before the first period: 1 + 10 = 11 for videos and 1 + 30 = 31
  // for interstitials.
  EXPECT_EQ(plugin.TimesOf("Android_RewardVideoIsAvailable"),
            (std::vector<double>{11, 21, 31, 41, 51, 61, 71}));
  EXPECT_EQ(plugin.TimesOf("Android_InterstitialAdAvilable"), (std::vector<double>{31, 61}));
  EXPECT_FALSE(proxy->IsRewardedVideoAvailable());
  EXPECT_FALSE(proxy->IsInterstitialAvailable());

  TavroLogger::SetDebug(true);
  LogCapture log;
  // Set at 75, between polls, so nothing changes until the next ones: the video is found at 81,
  // while the interstitial has to wait for 91.
  plugin.rewardedVideoReady = true;
  plugin.interstitialReady = true;
  StepUntil(81.0);
  EXPECT_TRUE(proxy->IsRewardedVideoAvailable());
  EXPECT_FALSE(proxy->IsInterstitialAvailable());
  StepUntil(91.0);
  EXPECT_TRUE(proxy->IsInterstitialAvailable());
  const std::string tag(TavroLogger::TAG);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{tag + "----------Unity_RewardVideoIsAvailable() == Android",
                                      tag + "Native Mediation Reward Video Ad Is Ready successful",
                                      tag + "----------Unity_InterstitialAdAvilable() == Android",
                                      tag + "Native Intrstitial Ad is Ready successful"}));
  // The two lines announcing a ready ad are logged as errors, the ones about the plugin call as
  // information.
  EXPECT_EQ(log.levels(),
            (std::vector<engine::LogLevel>{engine::LogLevel::Info, engine::LogLevel::Error,
                                           engine::LogLevel::Info, engine::LogLevel::Error}));

  // Once ready, the plugin is asked no more.
  StepUntil(200.0);
  EXPECT_EQ(plugin.TimesOf("Android_RewardVideoIsAvailable").back(), 81);
  EXPECT_EQ(plugin.TimesOf("Android_InterstitialAdAvilable").back(), 91);
  // Asking the proxy never reaches the plugin.
  const std::size_t calls = plugin.calls.size();
  proxy->IsRewardedVideoAvailable();
  proxy->IsInterstitialAvailable();
  EXPECT_EQ(plugin.calls.size(), calls);
}

// At half speed the start comes after 2 real seconds (1 s of game time), and the periods are
// still real seconds.
TEST_F(NativeAdsMediationProxyTest, TheStartWaitsGameTimeAndThePeriodsRealTime) {
  engine::Time::SetTimeScale(0.5f);
  // This frame moves Initialize to 0.02. The wait then ends at 2.02, which gives 12.02 for the
  // first video poll and 32.02 for the interstitial.
  driver.Step();
  proxy->Initialize();
  StepUntil(45.0);
  EXPECT_EQ(plugin.TimesOf("Android_RewardVideoIsAvailable"),
            (std::vector<double>{12.02, 22.02, 32.02, 42.02}));
  EXPECT_EQ(plugin.TimesOf("Android_InterstitialAdAvilable"), std::vector<double>{32.02});
}

TEST_F(NativeAdsMediationProxyTest, PluginMessagesClearFlagsRestartPollsAndRaiseEvents) {
  plugin.rewardedVideoReady = true;
  plugin.interstitialReady = true;
  proxy->Initialize();
  StepUntil(32.0);
  ASSERT_TRUE(proxy->IsRewardedVideoAvailable());
  ASSERT_TRUE(proxy->IsInterstitialAvailable());
  // Cleared so that the sizes checked at the end count just the polls restarted by the messages.
  plugin.calls.clear();

  Send("Unity_BannerClickFinshedAdsCallBack", "false");
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  EXPECT_EQ(raised, (std::vector<std::string>{"BannerClickFinished(false)",
                                              "RewardedVideoFinished(true)"}));
  // A finished video is still ready until the plugin reports it closed.
  EXPECT_TRUE(proxy->IsRewardedVideoAvailable());

  raised.clear();
  Send("Unity_RewardVideoCloseFinishedAdsCallBack", "true");
  // The closing message clears the flag and restarts the poll without raising an event; the
  // finished message before it did the opposite.
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(proxy->IsRewardedVideoAvailable());
  Send("Unity_InterstitialFinishedAdsCallBack", "false");
  EXPECT_EQ(raised, std::vector<std::string>{"InterstitialFinished(false)"});
  EXPECT_FALSE(proxy->IsInterstitialAvailable());

  // Each restarted poll waits its whole period before asking.
  const double closed = engine::Time::unscaledTimeAsDouble();
  StepUntil(closed + 31.0);
  EXPECT_TRUE(proxy->IsRewardedVideoAvailable());
  EXPECT_TRUE(proxy->IsInterstitialAvailable());
  const std::vector<double> rewarded = plugin.TimesOf("Android_RewardVideoIsAvailable");
  const std::vector<double> interstitial = plugin.TimesOf("Android_InterstitialAdAvilable");
  ASSERT_EQ(rewarded.size(), 1u);
  ASSERT_EQ(interstitial.size(), 1u);
  // Each Send takes a frame. The video's closing arrived one frame before the interstitial's
  // message, hence the 0.02 taken off here. There is no extra second of waiting on a restart.
  EXPECT_NEAR(rewarded[0], closed - 0.02 + 10.0, 1e-6);
  EXPECT_NEAR(interstitial[0], closed + 30.0, 1e-6);
}

TEST_F(NativeAdsMediationProxyTest, AFinishedInterstitialDuringAWaitStartsASecondPollAlongside) {
  proxy->Initialize();
  StepUntil(5.0);
  // Delivered at 5.02, while the first poll is still waiting for 31, so the new one asks at 5.02 +
  // 30 = 35.02.
  Send("Unity_InterstitialFinishedAdsCallBack", "true");
  plugin.interstitialReady = true;
  StepUntil(100.0);
  // The first poll asks at 31 and ends ready; the second still asks once its wait is over.
  EXPECT_EQ(plugin.TimesOf("Android_InterstitialAdAvilable"), (std::vector<double>{31, 35.02}));
  EXPECT_TRUE(proxy->IsInterstitialAvailable());
}

TEST_F(NativeAdsMediationProxyTest, AGoneProxyNoLongerHearsThePlugin) {
  proxy->Initialize();
  // Destroying the parent takes the proxy's child object with it; the frame after it lets that
  // happen before the events are checked.
  engine::Destroy(*parent);
  driver.Step();
  EXPECT_TRUE(UnityHelper::AdBannerClickFinshed.empty());
  EXPECT_TRUE(UnityHelper::AdInterstitialFinished.empty());
  EXPECT_TRUE(UnityHelper::AdRewardVideoFinished.empty());
  EXPECT_TRUE(UnityHelper::AdRewardVideoCloseFinished.empty());
  Send("Unity_InterstitialFinishedAdsCallBack", "true");
  // Goes past 11 and 31, when the polls would have asked the plugin had they survived the proxy.
  StepUntil(40.0);
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_InitializeAds"});
}

}  // namespace
}  // namespace services::testing
