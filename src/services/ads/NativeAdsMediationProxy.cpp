/*
 * Connects the native ad plugin to the events and availability flags of an ad source. Initialize
 * subscribes to the plugin's static events and, after a delay, starts one poll for interstitials
 * and one for rewarded videos. Each poll asks the plugin until an ad is ready, sets its flag and
 * ends. When an ad has been used, its finish or close event clears the flag and starts the poll
 * again, while results are passed on to this source's own handlers.
 */
#include "services/ads/NativeAdsMediationProxy.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "services/ads/UnityAdsHelper.h"
#include "services/extensions/CoroutinesHolder.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelper.h"

// The handlers added in Initialize capture this directly, so they must be gone from the static
// events before the object is.
NativeAdsMediationProxy::~NativeAdsMediationProxy() {
  AdDestroy();
}

IAdMediationProxy& NativeAdsMediationProxy::Create(engine::Transform& parent) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject(std::string(kObjectName));
  object.transform().SetParent(&parent);
  // The new scene object owns the component; the caller gets a reference that is good only as long
  // as that object lives.
  return object.AddComponent<NativeAdsMediationProxy>();
}

void NativeAdsMediationProxy::Initialize() {
  UnityAdsHelper::Unity_InitializeAds();
  // The four tokens are kept because AdDestroy needs them to remove exactly these handlers. A
  // second Initialize would overwrite them and leave the first set subscribed.
  bannerClickToken_ = UnityHelper::AdBannerClickFinshed.Add(
      [this](bool isClick) { AdBannerClickFinshed(isClick); });
  interstitialToken_ = UnityHelper::AdInterstitialFinished.Add(
      [this](bool interFinished) { AdInterstitialFinished(interFinished); });
  rewardVideoToken_ = UnityHelper::AdRewardVideoFinished.Add(
      [this](bool rewardVideo) { AdRewardVideoFinished(rewardVideo); });
  rewardVideoCloseToken_ = UnityHelper::AdRewardVideoCloseFinished.Add(
      [this](bool rewardVideoClose) { AdRewardVideoCloseFinishd(rewardVideoClose); });

  // The holder outlives this component, so its waits hold a link that reads null once the proxy
  // is gone.
  const engine::Ref<NativeAdsMediationProxy> self(this);
  CoroutinesHolder& holder = CoroutinesHolder::Instance();
  // The first question to the plugin comes after this delay plus one poll period, because Poll
  // waits before it asks.
  holder.AfterSeconds(kPollStartDelay, [self] {
    if (NativeAdsMediationProxy* proxy = self.Get()) {
      proxy->StartInterstitialPoll();
    }
  });
  holder.AfterSeconds(kPollStartDelay, [self] {
    if (NativeAdsMediationProxy* proxy = self.Get()) {
      proxy->StartRewardedVideoPoll();
    }
  });
}

void NativeAdsMediationProxy::AdDestroy() {
  UnityHelper::AdBannerClickFinshed.Remove(bannerClickToken_);
  UnityHelper::AdInterstitialFinished.Remove(interstitialToken_);
  UnityHelper::AdRewardVideoFinished.Remove(rewardVideoToken_);
  UnityHelper::AdRewardVideoCloseFinished.Remove(rewardVideoCloseToken_);
  // Zeroed so that a second call, such as the destructor's after an explicit AdDestroy, does not
  // remove by an old token.
  bannerClickToken_ = interstitialToken_ = rewardVideoToken_ = rewardVideoCloseToken_ = 0;
}

void NativeAdsMediationProxy::ShowInterstitial() {
  UnityAdsHelper::Unity_ShowInterstitialAds();
}

void NativeAdsMediationProxy::ShowRewardedVideo() {
  UnityAdsHelper::Unity_ShowRewardVideoAds();
}

void NativeAdsMediationProxy::ShowTestSuit() {
  UnityAdsHelper::Unity_ShowTestSuit();
}

void NativeAdsMediationProxy::ShowBanner() {
  UnityAdsHelper::Unity_ShowBannerAds();
}

void NativeAdsMediationProxy::CloseBanner() {
  UnityAdsHelper::Unity_CloseBannerAds();
}

void NativeAdsMediationProxy::ShowNative() {
  UnityAdsHelper::Unity_ShowNativeAds();
}

void NativeAdsMediationProxy::CloseNative() {
  UnityAdsHelper::Unity_CloseNativeAds();
}

void NativeAdsMediationProxy::ShowPromoWindow() {
  UnityAdsHelper::Unity_ShowPromoWindowAds();
}

void NativeAdsMediationProxy::ClosePromoWindow() {
  UnityAdsHelper::Unity_ClosePromoWindowAds();
}

void NativeAdsMediationProxy::AdBannerClickFinshed(bool isClick) {
  BannerClickFinished.Invoke(isClick);
}

void NativeAdsMediationProxy::AdInterstitialFinished(bool interFinished) {
  // The order matters: Poll ends at once if the flag is still true, and a handler that asks for
  // availability must already see the shown ad as used up.
  _isInterstitialAvailable = false;
  StartInterstitialPoll();
  InterstitialFinished.Invoke(interFinished);
}

void NativeAdsMediationProxy::AdRewardVideoFinished(bool rewardVideo) {
  // Only passes on whether the reward was earned. The flag and the poll wait for the close event,
  // which also comes into play when the video was not watched to its end.
  RewardedVideoFinished.Invoke(rewardVideo);
}

void NativeAdsMediationProxy::AdRewardVideoCloseFinishd(bool) {
  // The video is used up however it was closed, so the argument is ignored. As with interstitials,
  // the flag must fall before the poll starts.
  _isRewardedVideoAvailable = false;
  StartRewardedVideoPoll();
}

void NativeAdsMediationProxy::StartInterstitialPoll() {
  // The flag goes in by reference, so the poll writes the member itself; the plugin's question is
  // passed as a plain function, which lets both ad kinds share one routine.
  StartRoutine(Poll(_isInterstitialAvailable, kInterstitialPollPeriod,
                    &UnityAdsHelper::Unity_InterstitialAdAvilable,
                    "Native Intrstitial Ad is Ready successful"));
}

void NativeAdsMediationProxy::StartRewardedVideoPoll() {
  StartRoutine(Poll(_isRewardedVideoAvailable, kRewardedVideoPollPeriod,
                    &UnityAdsHelper::Unity_RewardVideoIsAvailable,
                    "Native Mediation Reward Video Ad Is Ready successful"));
}

// The flag is a member of this component, and a routine never outlives the component it runs on.
engine::Routine NativeAdsMediationProxy::Poll(bool& available, float period, bool (*ask)(),
                                              std::string_view readyLine) {
  // Tested before each wait, so a poll started while an ad is ready ends without asking. Once the
  // flag is set the routine is over, and a new one has to be started after the ad is used.
  while (!available) {
    // Waiting first spaces the questions a full period apart and gives the plugin time to load
    // after an ad was shown.
    co_await engine::RealSeconds{period};
    if (ask()) {
      TavroLogger::LogError(readyLine);
      available = true;
    }
  }
}
