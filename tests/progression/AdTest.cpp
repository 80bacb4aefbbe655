#include "progression/Ad.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Data.h"
#include "progression/AdButton.h"
#include "services/ads/PinegroveAdManagers.h"

namespace progression::testing {
namespace {

// The stage or panel that owns an offer: only its enabled flag matters.
class Owner final : public engine::Cloneable<Owner, engine::Behaviour> {};

// The ad policy with its close button on a canvas, the desktop stand-in behind the ad service
// (default settings: every load fills, no show fails, 5 s videos, 3 s interstitials) and the
// ad manager awake from time 0, stepped at 0.02 s. Interstitials start at level 2; the player is
// at level 12 (set 1, pencil 2).
class AdTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Data::Clear();
    Data::SetSet(1);
    Data::SetPencil(2);
    Data::SetNoAd(AdsOff());
    standIn.emplace();
    PinegroveAdManagers::Instance();
    engine::GameObject& canvas = engine::Scene::current().CreateGameObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& close = engine::Scene::current().CreateGameObject("Close ad");
    close.transform().SetParent(&canvas.transform(), false);
    close.AddComponent<engine::RectTransform>();
    close.AddComponent<engine::Image>();
    ad = &engine::Scene::current().CreateGameObject("Ad").AddComponent<Ad>();
    ad->closeAd = close.AddComponent<engine::Button>();
    ad->interstitialLevel1 = 2;
    driver.Step();
  }
  void TearDown() override {
    EngineTest::TearDown();
    standIn.reset();
    Data::Clear();
  }

  virtual bool AdsOff() const { return false; }

  bool CloseShown() const { return ad->closeAd.Get()->gameObject().activeSelf(); }

  // The completion to give Reward: notes each call.
  std::function<void(bool)> Noting(std::vector<bool>& calls) {
    return [&calls](bool earned) { calls.push_back(earned); };
  }

  void StepUntil(double seconds) {
    while (engine::Time::unscaledTimeAsDouble() + 1e-6 < seconds) {
      driver.Step();
    }
  }

  std::optional<StandInAds> standIn;
  Ad* ad = nullptr;
};

TEST_F(AdTest, TheBannerShowsAfterTheStartAndFollowsTheDebugSwitches) {
  EXPECT_FALSE(CloseShown()) << "hidden when the policy starts";
  // 0.2 s to the policy's request and 1 s more in the ad manager.
  driver.StepSeconds(1.1);
  EXPECT_EQ(standIn->plugin().ads().banner(), nullptr);
  driver.StepSeconds(0.2);
  EXPECT_NE(standIn->plugin().ads().banner(), nullptr);

  ad->NoAd();
  EXPECT_TRUE(Data::noAd());
  driver.Step();
  EXPECT_EQ(standIn->plugin().ads().banner(), nullptr);
  ad->YesAd();
  EXPECT_FALSE(Data::noAd());
  driver.StepSeconds(1.1);
  EXPECT_NE(standIn->plugin().ads().banner(), nullptr);
}

// The same with ads switched off before the policy starts.
class AdsOffTest : public AdTest {
 protected:
  bool AdsOff() const override { return true; }
};

TEST_F(AdsOffTest, NoBannerShowsAndARewardPaysAtOnceWithoutAVideo) {
  driver.StepSeconds(2.0);
  EXPECT_EQ(standIn->plugin().ads().banner(), nullptr);
  EXPECT_TRUE(ad->rewardReady()) << "no video is needed";
  StepUntil(kInterstitialReady);
  EXPECT_FALSE(ad->interstitialReady());

  std::vector<bool> calls;
  ad->Reward("Offer", Noting(calls));
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_EQ(standIn->overlay(), nullptr);
  EXPECT_FALSE(ad->onRewardClose);
}

TEST_F(AdTest, AVideoWatchedToItsEndRewardsAQuarterSecondAfterTheServiceReports) {
  EXPECT_FALSE(ad->rewardReady());
  StepUntil(kRewardedReady);
  ASSERT_TRUE(ad->rewardReady());
  std::vector<bool> calls;
  ad->Reward("Get money", Noting(calls));
  ASSERT_NE(standIn->overlay(), nullptr);
  EXPECT_EQ(ad->rewardTitle, "Get money");
  EXPECT_FALSE(CloseShown());
  driver.StepSeconds(1.0);
  EXPECT_TRUE(CloseShown()) << "offered after 1 s while the flow is pending";

  // The countdown (5 s) runs out; the plugin's report arrives with the next frame.
  StepUntil(kRewardedReady + 5.0 + 0.05);
  EXPECT_TRUE(ad->rewardEarned);
  EXPECT_TRUE(calls.empty());
  const float reported = engine::Time::time();
  while (calls.empty() && engine::Time::time() < reported + 1.0f) {
    driver.Step();
  }
  ASSERT_EQ(calls, std::vector<bool>{true});
  EXPECT_NEAR(engine::Time::time() - reported, 0.25f, 0.05f);
  EXPECT_FALSE(CloseShown());
  EXPECT_FLOAT_EQ(ad->nextInterstitialTime, engine::Time::time() + 30.0f);

  // The player closes the finished video: nothing more is paid.
  standIn->overlay()->Close();
  driver.StepSeconds(1.0);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AdTest, TheCloseButtonEndsAVideoEarlyAndGrantsTheReward) {
  StepUntil(kRewardedReady);
  std::vector<bool> calls;
  ad->Reward("Repair", Noting(calls));
  driver.StepSeconds(1.0);
  ASSERT_TRUE(CloseShown());
  ad->CloseAd();
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(ad->onRewardClose);

  // The player leaves the video before its end: the service reports a failure, which pays
  // nothing more and needs nothing of the policy.
  standIn->overlay()->Close();
  driver.StepSeconds(1.0);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(CloseShown());
}

TEST_F(AdTest, AVideoThatCannotStartOffersTheCloseButtonAtOnce) {
  // The service has no video before its first poll.
  std::vector<bool> calls;
  ad->Reward("Factor", Noting(calls));
  EXPECT_EQ(standIn->overlay(), nullptr);
  EXPECT_TRUE(CloseShown());
  driver.StepSeconds(2.0);
  EXPECT_TRUE(calls.empty()) << "the flow waits for the player";
  ad->CloseAd();
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_FALSE(CloseShown());
}

TEST_F(AdTest, ASecondRewardWhileOneIsPendingTakesOverItsTitleAndCompletion) {
  std::vector<bool> first;
  std::vector<bool> second;
  ad->Reward("Repair", Noting(first));
  ad->Reward("Factor", Noting(second));
  EXPECT_EQ(ad->rewardTitle, "Factor");
  ad->CloseAd();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(AdTest, AnInterstitialEndsAQuarterSecondAfterItClosesAndHoldsTheNextForTheDelay) {
  StepUntil(kInterstitialReady);
  ASSERT_TRUE(ad->interstitialReady());
  int closed = 0;
  ad->Interstitial([&closed] { ++closed; });
  ASSERT_NE(standIn->overlay(), nullptr);
  driver.StepSeconds(1.0);
  EXPECT_TRUE(CloseShown());
  StepUntil(kInterstitialReady + 3.05);
  standIn->overlay()->Close();
  driver.Step();  // the plugin's report
  const float reported = engine::Time::time();
  driver.StepSeconds(0.2);
  EXPECT_EQ(closed, 0);
  driver.StepSeconds(0.1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(CloseShown());
  EXPECT_NEAR(ad->nextInterstitialTime, reported + 0.25f + 30.0f, 0.05f);

  // The service has its next interstitial 30 s of real time after the close; the policy waits
  // out its own delay too.
  driver.StepSeconds(29.0);
  EXPECT_FALSE(ad->interstitialReady());
  driver.StepSeconds(1.5);
  EXPECT_TRUE(ad->interstitialReady());
}

TEST_F(AdTest, AnInterstitialThatFailsToShowEndsAsOneThatClosed) {
  // Asked for while none is loaded: the service reports the end at once.
  int closed = 0;
  ad->Interstitial([&closed] { ++closed; });
  EXPECT_EQ(standIn->overlay(), nullptr);
  driver.StepSeconds(0.2);
  EXPECT_EQ(closed, 0);
  driver.StepSeconds(0.1);
  EXPECT_EQ(closed, 1);
  driver.StepSeconds(1.0);
  EXPECT_FALSE(CloseShown()) << "nothing is pending any more";
}

TEST_F(AdTest, AnInterstitialThatNeverReportsEndsByTheCloseButton) {
  StepUntil(kInterstitialReady);
  int closed = 0;
  ad->Interstitial([&closed] { ++closed; });
  ASSERT_NE(standIn->overlay(), nullptr);
  standIn->overlay()->Dismiss();  // gone without a word
  driver.StepSeconds(0.9);
  EXPECT_FALSE(CloseShown());
  driver.StepSeconds(0.2);
  ASSERT_TRUE(CloseShown());
  EXPECT_EQ(closed, 0);
  ad->CloseAd();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(CloseShown());
  EXPECT_FLOAT_EQ(ad->nextInterstitialTime, engine::Time::time() + 30.0f);
}

TEST_F(AdTest, AnInterstitialIsReadyOnlyFromItsLevelWithAdsOnAndTheServiceReady) {
  StepUntil(kInterstitialReady);
  struct Case {
    const char* name;
    int set;
    int pencil;
    bool noAd;
    float nextIn;  // seconds from now to nextInterstitialTime
    bool ready;
  };
  const Case cases[] = {
      {"below the first level", 0, 1, false, -1.0f, false},
      {"at the first level", 0, 2, false, -1.0f, true},
      {"above it", 3, 0, false, 0.0f, true},
      {"within the delay", 1, 2, false, 5.0f, false},
      {"ads off", 1, 2, true, -1.0f, false},
  };
  for (const Case& c : cases) {
    Data::SetSet(c.set);
    Data::SetPencil(c.pencil);
    Data::SetNoAd(c.noAd);
    ad->nextInterstitialTime = engine::Time::time() + c.nextIn;
    EXPECT_EQ(ad->interstitialReady(), c.ready) << c.name;
  }
}

// An offer on its owner: the button with its video icon and spinner, stepped with the policy.
class AdButtonTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    owner = &engine::Scene::current().CreateGameObject("Stage").AddComponent<Owner>();
    engine::GameObject& object = engine::Scene::current().CreateGameObject("Get money");
    object.SetActive(false);
    object.AddComponent<engine::RectTransform>();
    offer = &object.AddComponent<AdButton>();
    offer->button = object.AddComponent<engine::Button>();
    offer->icon = Child(object, "Icon");
    offer->loading = Child(object, "Loading");
    offer->control = owner;
    offer->onWatch.AddListener([this] { ++rewards; });
    object.SetActive(true);
  }

  static engine::Image& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject& child = engine::Scene::current().CreateGameObject(name);
    child.transform().SetParent(&parent.transform(), false);
    child.AddComponent<engine::RectTransform>();
    return child.AddComponent<engine::Image>();
  }

  // Waiting: spinner, no icon, not interactable, polling; Ready: the reverse, polling stopped.
  void ExpectState(bool ready, const char* when) {
    EXPECT_EQ(offer->button.Get()->interactable, ready) << when;
    EXPECT_EQ(offer->icon.Get()->gameObject().activeSelf(), ready) << when;
    EXPECT_EQ(offer->loading.Get()->gameObject().activeSelf(), !ready) << when;
    EXPECT_EQ(offer->IsInvoking("CheckAd"), !ready) << when;
  }

  Owner* owner = nullptr;
  AdButton* offer = nullptr;
  int rewards = 0;
};

TEST_F(AdButtonTest, WaitsWithItsSpinnerThenWatchesAndRewardsOnce) {
  ExpectState(false, "before a video is ready");
  const float angle = offer->loading.Get()->transform().localEulerAngles().z;
  driver.StepSeconds(0.5);
  EXPECT_NE(offer->loading.Get()->transform().localEulerAngles().z, angle) << "the spinner turns";

  StepUntil(kRewardedReady + 0.3);
  ExpectState(true, "once a video is ready");

  offer->Watch();
  EXPECT_FALSE(owner->enabled()) << "the owner is locked while the video runs";
  ASSERT_NE(standIn->overlay(), nullptr);
  EXPECT_EQ(ad->rewardTitle, "Get money");
  StepUntil(kRewardedReady + 0.3 + 5.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(owner->enabled());
  ExpectState(true, "after the reward");
  standIn->overlay()->Close();
  driver.StepSeconds(1.0);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdButtonTest, AFailedVideoWaitsAgainUntilTheServiceHasTheNextVideo) {
  StepUntil(kRewardedReady + 0.3);
  offer->Watch();
  // The player leaves the video early: the service reports the failure and polls again, 10 s on.
  standIn->overlay()->Close();
  driver.Step();
  ASSERT_FALSE(ad->rewardReady());
  offer->Watched(false);
  EXPECT_TRUE(owner->enabled());
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(offer->button.Get()->interactable);
  EXPECT_TRUE(offer->IsInvoking("CheckAd"));
  driver.StepSeconds(0.3);
  ExpectState(false, "from the first poll");
  driver.StepSeconds(8.7);
  ExpectState(false, "while the service has no video");
  driver.StepSeconds(1.5);
  ExpectState(true, "once the service has the next video");
}

TEST_F(AdButtonTest, APressWhileTheOwnerIsLockedDoesNothing) {
  StepUntil(kRewardedReady + 0.3);
  owner->SetEnabled(false);
  offer->Watch();
  EXPECT_EQ(standIn->overlay(), nullptr);
  EXPECT_FALSE(ad->onRewardClose);
}

TEST_F(AdButtonTest, ADisabledOfferStopsPollingAndSpinning) {
  offer->SetEnabled(false);
  EXPECT_FALSE(offer->IsInvoking("CheckAd"));
  const float angle = offer->loading.Get()->transform().localEulerAngles().z;
  driver.StepSeconds(0.5);
  EXPECT_EQ(offer->loading.Get()->transform().localEulerAngles().z, angle);
}

}  // namespace
}  // namespace progression::testing
