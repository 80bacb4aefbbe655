/*
 * Runs the game's ad requests through one mediation proxy and turns the proxy's reports into
 * static events. Waking makes the proxy, initialises it and subscribes two handlers, whose tokens
 * are kept for the matching removal on destroy. A rewarded request stores its tag, the master
 * volume and the finished callback, and the report handler later uses them to restore the sound
 * and tell listeners how the video ended.
 */
#include "services/ads/PinegroveAdManagers.h"

#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "services/ads/NativeAdsMediationProxy.h"
#include "services/extensions/CoroutinesHolder.h"
#include "services/extensions/ExtentionMethods.h"

void PinegroveAdManagers::OnAwake() {
  _mediationProxy = &NativeAdsMediationProxy::Create(transform());
  _mediationProxy->Initialize();
  rewardedVideoToken_ = _mediationProxy->AddRewardedVideoFinished(
      [this](bool isSuccess) { OnRewardedVideoFinished(isSuccess); });
  interstitialToken_ = _mediationProxy->AddInterstitialFinished(
      [this](bool isSuccess) { OnInterstitialFinished(isSuccess); });
}

void PinegroveAdManagers::OnDestroy() {
  MonoSingleton::OnDestroy();
  // A duplicate that removed itself while waking never made a proxy.
  if (_mediationProxy != nullptr) {
    // The handlers capture this, so they leave the proxy's events before the manager is gone.
    _mediationProxy->RemoveRewardedVideoFinished(rewardedVideoToken_);
    _mediationProxy->RemoveInterstitialFinished(interstitialToken_);
  }
}

void PinegroveAdManagers::ShowRewardedAd(std::string adTag,
                                         const BeforeAdShownCallback& beforeAdShownCallback,
                                         AdFinishedCallback adFinishedCallback) {
  if (!_mediationProxy->IsRewardedVideoAvailable()) {
    ExtentionMethods::SafeInvoke(beforeAdShownCallback, false);
    engine::Log::Error("Ad is unavailable when trying to ShowRewardedAd");
    return;
  }
  ExtentionMethods::SafeInvoke(beforeAdShownCallback, true);
  _adTag = std::move(adTag);
  _previousVolume = engine::AudioListener::volume();
  _adFinishedCallback = std::move(adFinishedCallback);
  engine::AudioListener::SetPause(true);
  // Requested last, so that a report finds the tag, volume and callback already in place, however
  // early it comes.
  _mediationProxy->ShowRewardedVideo();
}

void PinegroveAdManagers::ShowInterstitialAd() {
  _mediationProxy->ShowInterstitial();
  InterstitialShown.Invoke();
}

void PinegroveAdManagers::ShowBannerAd() {
  // The wait runs on the holder, not on this manager, so it can outlast the manager. The Ref lets
  // the callback notice that and skip the banner instead of using a dangling this.
  const engine::Ref<PinegroveAdManagers> self(this);
  CoroutinesHolder::Instance().AfterSeconds(kBannerDelay, [self] {
    if (PinegroveAdManagers* manager = self.Get()) {
      manager->_mediationProxy->ShowBanner();
    }
  });
}

void PinegroveAdManagers::CloseBannerAd() {
  _mediationProxy->CloseBanner();
}

void PinegroveAdManagers::OnRewardedVideoFinished(bool isSuccess) {
  engine::AudioListener::SetPause(false);
  engine::AudioListener::SetVolume(_previousVolume);
  // Handlers and the callback may start the next video, which replaces the tag and the callback
  // while they run: they get the values of the video that ended.
  const std::string adTag = _adTag;
  if (!isSuccess) {
    // Dropped before the event goes out: a handler that starts the next video stores a new
    // callback, and clearing afterwards would erase it.
    _adFinishedCallback = nullptr;
    AdNotFinished.Invoke(adTag);
    return;
  }
  AdFinished.Invoke(adTag);
  const AdFinishedCallback callback = _adFinishedCallback;
  ExtentionMethods::SafeInvoke(callback);
  _adFinishedCallback = nullptr;
}

void PinegroveAdManagers::OnInterstitialFinished(bool) {
  AdInterFinished.Invoke();
}
