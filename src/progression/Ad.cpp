/*
 * Runs ad flows from request to completion. Reward and Interstitial store the caller's completion,
 * ask the service for the ad and schedule the close button. A flow then ends in RewardClose or
 * InterstitialClose, reached either through the service's report and a short delay or at once
 * through CloseAd. Both take the stored completion out before calling it, so it runs at most once,
 * and both restart the delay before the next interstitial.
 */
#include "progression/Ad.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/Data.h"
#include "game/Game.h"
#include "services/ads/PinegroveAdManagers.h"

namespace {

PinegroveAdManagers& Service() {
  return PinegroveAdManagers::Instance();
}

}  // namespace

// Invoke, CancelInvoke and IsInvoking find these methods by name, so the strings here must match
// the ones used below.
Ad::Ad() {
  RegisterMethod("LoadBanner", &Ad::LoadBanner);
  RegisterMethod("ShowCloseAd", &Ad::ShowCloseAd);
  RegisterMethod("RewardClose", &Ad::RewardClose);
  RegisterMethod("InterstitialClose", &Ad::InterstitialClose);
}

Ad::~Ad() {
  // The handler holds only a weak link, but it need not outlive the policy.
  PinegroveAdManagers::AdInterFinished.Remove(interFinishedToken_);
}

// Only the scene settings are copied. The token stays 0, so destroying the copy does not pass the
// original's token to Remove, and the original's completions cannot run a second time from here.
Ad::Ad(const Ad& other)
    : Cloneable(other),
      interstitialLevel1(other.interstitialLevel1),
      interstitialDelay(other.interstitialDelay),
      closeAd(other.closeAd) {}

bool Ad::rewardReady() const {
  return Data::noAd() || Service().IsRewardedVideoAdReady();
}

bool Ad::interstitialReady() const {
  // The time starts at 0, so the first interstitial is not held back; an ad that ends at 100 s
  // with a delay of 30 allows the next from 130 s.
  return Game::level() >= interstitialLevel1 && !Data::noAd() &&
         engine::Time::time() >= nextInterstitialTime && Service().IsInterstitialAdReady();
}

void Ad::OnEnable() {
  // A later enabling must neither add a second handler nor schedule the banner again.
  if (subscribed_) {
    return;
  }
  subscribed_ = true;
  const engine::Ref<Ad> self(this);
  interFinishedToken_ = PinegroveAdManagers::AdInterFinished.Add([self] {
    if (Ad* policy = self.Get()) {
      policy->InterstitialAdClosedEvent();
    }
  });
  if (!Data::noAd()) {
    Invoke("LoadBanner", kBannerDelay);
  }
}

void Ad::Start() {
  ShowCloseButton(false);
}

void Ad::LoadBanner() {
  // YesAd also calls this directly; a call still scheduled by OnEnable is dropped so that the
  // banner is not requested twice.
  CancelInvoke("LoadBanner");
  Service().ShowBannerAd();
}

void Ad::Reward(std::string title, std::function<void(bool)> onClose) {
  rewardTitle = std::move(title);
  onRewardClose = std::move(onClose);
  rewardEarned = false;
  // With ads off the completion runs inside this call, before Reward returns, so callers must have
  // their own state ready first.
  if (Data::noAd()) {
    rewardEarned = true;
    RewardClose();
    return;
  }
  // The service may hold its callbacks past this component's life.
  const engine::Ref<Ad> self(this);
  Service().ShowRewardedAd(
      "rewardVideo",
      [self](bool started) {
        Ad* policy = self.Get();
        if (policy != nullptr && !started) {
          policy->ShowCloseAd();
        }
      },
      [self] {
        if (Ad* policy = self.Get()) {
          policy->RewardEarned();
          policy->VideoClosed();
        }
      });
  Invoke("ShowCloseAd", kCloseAdDelay);
  Report("Ad:" + rewardTitle + ":Show");
}

void Ad::ShowCloseAd() {
  // The delayed call is not cancelled when a flow ends early, so it may arrive with nothing left
  // to close.
  if (onRewardClose || onInterstitialClose) {
    ShowCloseButton(true);
  }
}

void Ad::RewardEarned() {
  rewardEarned = true;
  Report("Ad:" + rewardTitle + ":Earn");
}

void Ad::VideoClosed() {
  if (!IsInvoking("RewardClose")) {
    Invoke("RewardClose", kCloseDelay);
  }
  Report("Ad:" + rewardTitle + ":Close");
}

void Ad::RewardClose() {
  nextInterstitialTime = engine::Time::time() + interstitialDelay;
  // If the close button ended the flow during the delay, the scheduled run must go, or it could
  // complete the next flow too early.
  CancelInvoke("RewardClose");
  // Taken before the call: the completion may start the next flow, which must keep its own.
  std::function<void(bool)> onClose = std::exchange(onRewardClose, nullptr);
  ShowCloseButton(false);
  if (onClose) {
    onClose(rewardEarned);
  }
}

void Ad::Interstitial(std::function<void()> onClose) {
  onInterstitialClose = std::move(onClose);
  // This request carries no callback; the end is reported through AdInterFinished, to which
  // OnEnable subscribed.
  Service().ShowInterstitialAd();
  Invoke("ShowCloseAd", kCloseAdDelay);
  Report("Ad:Interstitial:Show");
}

void Ad::InterstitialAdClosedEvent() {
  if (!IsInvoking("InterstitialClose")) {
    Invoke("InterstitialClose", kCloseDelay);
  }
  Report("Ad:Interstitial:Close");
}

void Ad::InterstitialClose() {
  nextInterstitialTime = engine::Time::time() + interstitialDelay;
  CancelInvoke("InterstitialClose");
  std::function<void()> onClose = std::exchange(onInterstitialClose, nullptr);
  ShowCloseButton(false);
  if (onClose) {
    onClose();
  }
}

void Ad::CloseAd() {
  if (onRewardClose) {
    Report("Ad:" + rewardTitle + ":ButtonClose");
    rewardEarned = true;
    RewardClose();
  }
  if (onInterstitialClose) {
    Report("Ad:Interstitial:ButtonClose");
    InterstitialClose();
  }
}

void Ad::NoAd() {
  Data::SetNoAd(true);
  DestroyBanner();
}

void Ad::YesAd() {
  Data::SetNoAd(false);
  LoadBanner();
}

void Ad::DestroyBanner() {
  Service().CloseBannerAd();
}

engine::Routine Ad::Event(std::string message) {
  static_cast<void>(message);
  co_await engine::EndOfFrame{};
}

void Ad::Report(std::string message) {
  StartRoutine(Event(std::move(message)));
}

void Ad::ShowCloseButton(bool shown) {
  if (engine::Button* button = closeAd.Get()) {
    button->gameObject().SetActive(shown);
  }
}
