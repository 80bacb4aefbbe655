/*
 * Checks the manager the game calls for ads. Waking it creates a native proxy as its child, which
 * polls the plugin; requests go down through that proxy, and results come back up as static events
 * plus one stored callback. A rewarded video pauses the audio and remembers the volume, and the
 * plugin's report undoes both before the journal is compared. The order is to set the plugin's
 * flags, make the manager, step past the first polls, ask for an ad and then send the plugin's
 * message.
 */
#include "services/ads/PinegroveAdManagers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "services/ads/AdsFixture.h"
#include "services/ads/NativeAdsMediationProxy.h"

namespace services::testing {
namespace {

// A manager woken at time 0 whose events, and the callbacks the tests give it, write into one
// journal.
class PinegroveAdManagersTest : public AdsTest {
 protected:
  // No manager is made here. The first Instance() call in a test wakes it, which leaves the test
  // time to set the plugin's flags or remove the plugin.
  void SetUp() override {
    AdsTest::SetUp();
    PinegroveAdManagers::AdFinished.Add(
        [this](const std::string& tag) { journal.push_back("AdFinished(" + tag + ")"); });
    PinegroveAdManagers::AdNotFinished.Add(
        [this](const std::string& tag) { journal.push_back("AdNotFinished(" + tag + ")"); });
    // The number of plugin calls so far is written down too, so the journal shows whether the
    // event came before or after the call to the plugin.
    PinegroveAdManagers::InterstitialShown.Add([this] {
      journal.push_back("InterstitialShown after " + std::to_string(plugin.calls.size()) +
                        " calls");
    });
    PinegroveAdManagers::AdInterFinished.Add([this] { journal.push_back("AdInterFinished"); });
  }

  PinegroveAdManagers& ReadyManager() {
    plugin.rewardedVideoReady = true;
    plugin.interstitialReady = true;
    PinegroveAdManagers& manager = PinegroveAdManagers::Instance();
    // 32 seconds lie past the first video poll at 11 and the first interstitial poll at 31.
    StepUntil(32.0);
    // Non-fatal checks, because googletest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(manager.IsRewardedVideoAdReady());
    EXPECT_TRUE(manager.IsInterstitialAdReady());
    // Start-up and polling calls are dropped, so tests see just what their own requests cause.
    plugin.calls.clear();
    return manager;
  }

  PinegroveAdManagers::BeforeAdShownCallback Before(std::string name) {
    // The name is captured by copy, as the callback runs after this function has returned.
    return [this, name](bool shown) { journal.push_back(name + (shown ? "(true)" : "(false)")); };
  }
  PinegroveAdManagers::AdFinishedCallback Finished(std::string name) {
    return [this, name] { journal.push_back(name); };
  }

  std::vector<std::string> journal;
};

TEST_F(PinegroveAdManagersTest, WakingMakesItsProxyAndNothingIsReadyBeforeTheFirstPolls) {
  plugin.rewardedVideoReady = true;
  plugin.interstitialReady = true;
  PinegroveAdManagers& manager = PinegroveAdManagers::Instance();
  EXPECT_EQ(manager.gameObject().name(), "PinegroveAdManagers");
  EXPECT_EQ(manager.transform().childCount(), 1);
  engine::Transform* child = manager.transform().Find("NativeMediationHelper");
  ASSERT_NE(child, nullptr);
  EXPECT_NE(child->gameObject().GetComponent<NativeAdsMediationProxy>(), nullptr);
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_InitializeAds"});

  // One frame before the poll at 11, then the poll itself; the same pair is used around 31 for the
  // interstitial.
  StepUntil(10.98);
  EXPECT_FALSE(manager.IsRewardedVideoAdReady());
  StepUntil(11.0);
  EXPECT_TRUE(manager.IsRewardedVideoAdReady());
  StepUntil(30.98);
  EXPECT_FALSE(manager.IsInterstitialAdReady());
  StepUntil(31.0);
  EXPECT_TRUE(manager.IsInterstitialAdReady());
}

TEST_F(PinegroveAdManagersTest, ARewardedVideoPausesAudioUntilItEndsAndPutsBackTheVolume) {
  PinegroveAdManagers& manager = ReadyManager();
  // A value other than the fixture's 1.0, so restoring the saved volume differs from resetting to
  // full.
  engine::AudioListener::SetVolume(0.6f);
  manager.ShowRewardedAd("repair", Before("before"), Finished("finished"));
  EXPECT_EQ(journal, std::vector<std::string>{"before(true)"});
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_ShowRewardVideoAds"});
  EXPECT_TRUE(engine::AudioListener::pause());

  // The game turning the volume down while the video plays does not outlast it.
  engine::AudioListener::SetVolume(0.1f);
  driver.StepSeconds(5.0);
  EXPECT_TRUE(engine::AudioListener::pause());
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
  // The event is raised before the callback of the request is run.
  EXPECT_EQ(journal, (std::vector<std::string>{"before(true)", "AdFinished(repair)", "finished"}));
  // The finished report leaves the video ready; the closing report further down clears it.
  EXPECT_TRUE(manager.IsRewardedVideoAdReady());

  // A second report of the same video finds no callback left.
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  // The tag is kept after the first report but the callback is not, so the journal ends with the
  // event and has no second "finished".
  EXPECT_EQ(journal.back(), "AdFinished(repair)");
  Send("Unity_RewardVideoCloseFinishedAdsCallBack", "true");
  EXPECT_FALSE(manager.IsRewardedVideoAdReady());
}

TEST_F(PinegroveAdManagersTest, AFailedVideoRestoresAudioAndDropsTheCallback) {
  PinegroveAdManagers& manager = ReadyManager();
  engine::AudioListener::SetVolume(0.8f);
  manager.ShowRewardedAd("factor", nullptr, Finished("finished"));
  // The capitals check that the text is read as false in this spelling too.
  Send("Unity_RewardVideoFinishedAdsCallBack", "FALSE");
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
  EXPECT_EQ(journal, std::vector<std::string>{"AdNotFinished(factor)"});
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  // The late success is announced under the old tag, yet "finished" is missing: the failure had
  // already dropped the callback.
  EXPECT_EQ(journal, (std::vector<std::string>{"AdNotFinished(factor)", "AdFinished(factor)"}));
}

TEST_F(PinegroveAdManagersTest, WithoutAVideoOnlyTheBeforeCallbackAndAnErrorLine) {
  // At time 0 no poll has run, so no video is ready; the clear below removes the initialization
  // call from the list.
  PinegroveAdManagers& manager = PinegroveAdManagers::Instance();
  plugin.calls.clear();
  LogCapture log;
  manager.ShowRewardedAd("money", Before("before"), Finished("finished"));
  // Both callbacks may be null; the request is still refused with its own log line.
  manager.ShowRewardedAd("money", nullptr, nullptr);
  EXPECT_EQ(journal, std::vector<std::string>{"before(false)"});
  EXPECT_EQ(log.lines(),
            std::vector<std::string>(2, "Ad is unavailable when trying to ShowRewardedAd"));
  EXPECT_EQ(log.levels(), std::vector<engine::LogLevel>(2, engine::LogLevel::Error));
  EXPECT_TRUE(plugin.calls.empty());
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(PinegroveAdManagersTest, AudioStaysPausedWhileThePluginNeverReportsTheVideo) {
  PinegroveAdManagers& manager = ReadyManager();
  manager.ShowRewardedAd("mystery", nullptr, Finished("finished"));
  // Ten minutes without a report: no timeout ends the pause in that time, so the audio depends on
  // the plugin's message.
  driver.StepSeconds(600.0);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(journal.empty());
}

TEST_F(PinegroveAdManagersTest, ASecondRequestReplacesTheTagAndTheCallback) {
  PinegroveAdManagers& manager = ReadyManager();
  engine::AudioListener::SetVolume(0.5f);
  manager.ShowRewardedAd("first", Before("before first"), Finished("first finished"));
  // The first video is still marked ready, since no closing report has come, so this request also
  // reaches the plugin. It overwrites the stored tag and callback, and "first finished" is not
  // run.
  manager.ShowRewardedAd("second", Before("before second"), Finished("second finished"));
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>(2, "Android_ShowRewardVideoAds"));
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  EXPECT_EQ(journal, (std::vector<std::string>{"before first(true)", "before second(true)",
                                               "AdFinished(second)", "second finished",
                                               "AdFinished(second)"}));
  EXPECT_FALSE(engine::AudioListener::pause());
  // The second request came while the audio was already paused, and the volume from before the
  // first one is still what returns.
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
}

// A handler of AdFinished that asks for the next video at once: it and the callback still see
// the video that ended.
TEST_F(PinegroveAdManagersTest, AVideoRequestedFromAHandlerDoesNotRenameTheOneThatEnded) {
  PinegroveAdManagers& manager = ReadyManager();
  // Added after the fixture's own handler, so the journal has the event for "first" before this
  // one asks for the next video.
  PinegroveAdManagers::AdFinished.Add([&](const std::string& tag) {
    if (tag == "first") {
      manager.ShowRewardedAd("second", nullptr, Finished("second finished"));
    }
  });
  manager.ShowRewardedAd("first", nullptr, Finished("first finished"));
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  // The event carries the tag of the ended video, but the callback is read after the handlers have
  // run: the one just stored for "second" is called, and "first finished" is not.
  EXPECT_EQ(journal, (std::vector<std::string>{"AdFinished(first)", "second finished"}));
}

TEST_F(PinegroveAdManagersTest, AnInterstitialIsAnnouncedOnRequestAndEndsEitherWay) {
  PinegroveAdManagers& manager = ReadyManager();
  manager.ShowInterstitialAd();
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_ShowInterstitialAds"});
  // The event comes within the request, right after the plugin call, without waiting for the
  // plugin to confirm anything.
  EXPECT_EQ(journal, std::vector<std::string>{"InterstitialShown after 1 calls"});
  // The interstitial was requested once, yet both messages raise the event: the manager passes on
  // each report whatever its value.
  for (const char* text : {"false", "true"}) {
    SCOPED_TRACE(text);
    journal.clear();
    Send("Unity_InterstitialFinishedAdsCallBack", text);
    EXPECT_EQ(journal, std::vector<std::string>{"AdInterFinished"});
    EXPECT_FALSE(manager.IsInterstitialAdReady());
    EXPECT_FALSE(engine::AudioListener::pause());
  }
}

TEST_F(PinegroveAdManagersTest, TheBannerShowsASecondAfterItIsAskedForAndClosesAtOnce) {
  PinegroveAdManagers& manager = ReadyManager();
  manager.ShowBannerAd();
  manager.CloseBannerAd();
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_CloseBannerAds"});
  const double asked = engine::Time::unscaledTimeAsDouble();
  // 49 frames of 0.02 make 0.98 seconds, just short of the wait; the next frame completes it.
  // Closing in the meantime does not cancel the pending show, so the banner call follows the
  // close.
  driver.Step(49);
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_CloseBannerAds"});
  driver.Step();
  EXPECT_EQ(plugin.Methods(),
            (std::vector<std::string>{"Android_CloseBannerAds", "Android_ShowBannerAds"}));
  EXPECT_NEAR(plugin.calls.back().time - asked, 1.0, 1e-6);
}

TEST_F(PinegroveAdManagersTest, AGoneManagerNoLongerHearsItsProxy) {
  PinegroveAdManagers& manager = ReadyManager();
  manager.ShowRewardedAd("repair", nullptr, Finished("finished"));
  manager.ShowBannerAd();
  engine::Destroy(manager);
  driver.Step();
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  Send("Unity_InterstitialFinishedAdsCallBack", "true");
  // Longer than the banner's one-second wait, so the missing show call proves that the wait ended
  // with the manager.
  driver.StepSeconds(2.0);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(plugin.Methods(), std::vector<std::string>{"Android_ShowRewardVideoAds"});
}

TEST_F(PinegroveAdManagersTest, ASecondManagerRemovesItselfAndLeavesTheFirstWorking) {
  PinegroveAdManagers& manager = ReadyManager();
  engine::Scene::current().CreateGameObject("Other").AddComponent<PinegroveAdManagers>();
  // The frame lets the second manager remove itself before the objects are counted; the single
  // proxy shows that it left none of its own behind.
  driver.Step();
  EXPECT_EQ(engine::FindObjectsOfType<PinegroveAdManagers>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<NativeAdsMediationProxy>().size(), 1u);
  EXPECT_EQ(&PinegroveAdManagers::Instance(), &manager);
  manager.ShowRewardedAd("repair", nullptr, Finished("finished"));
  Send("Unity_RewardVideoFinishedAdsCallBack", "true");
  EXPECT_EQ(journal, (std::vector<std::string>{"AdFinished(repair)", "finished"}));
}

// Where no plugin class is registered the failure is logged while waking; the game finds nothing
// ready, and a call that reaches the plugin fails at the caller.
TEST_F(PinegroveAdManagersTest, WithoutThePluginNothingIsEverReady) {
  // Must come before Instance(), because waking already calls the plugin to initialize the ads.
  engine::JavaBridge::inProcess().Unregister(UnityHelperFunc::kPluginClass);
  LogCapture log;
  PinegroveAdManagers& manager = PinegroveAdManagers::Instance();
  EXPECT_FALSE(log.lines().empty());
  // Covers the times of both first polls, so the checks below do not pass merely because it is too
  // early.
  driver.StepSeconds(60.0);
  EXPECT_FALSE(manager.IsRewardedVideoAdReady());
  EXPECT_FALSE(manager.IsInterstitialAdReady());
  manager.ShowRewardedAd("repair", Before("before"), nullptr);
  EXPECT_EQ(journal, std::vector<std::string>{"before(false)"});
  // Closing goes straight to the plugin, so the bridge's error reaches the caller, unlike the
  // failure while waking, which was logged.
  EXPECT_THROW(manager.CloseBannerAd(), engine::JavaBridge::Error);
}

}  // namespace
}  // namespace services::testing
