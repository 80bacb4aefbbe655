#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/ads/IAdMediationProxy.h"
#include "services/extensions/MonoSingleton.h"
#include "services/extensions/MulticastEvent.h"

// The game's door to ads, reached as PinegroveAdManagers::Instance(). On waking it makes its
// plugin proxy, a child object, and initialises it; it always uses the plugin proxy.
//
// A rewarded video pauses all audio from the request until the plugin reports how it ended, then
// lifts the pause and puts back the master volume read at the request. Until that report the
// audio stays paused, however long it takes. A second request before the first has ended replaces
// the tag and the finished callback, so only the latest callback can run.
class PinegroveAdManagers final : public MonoSingleton<PinegroveAdManagers> {
 public:
  static constexpr std::string_view kClassName = "PinegroveAdManagers";
  static constexpr float kBannerDelay = 1.0f;

  using BeforeAdShownCallback = std::function<void(bool)>;
  using AdFinishedCallback = std::function<void()>;

  // The tag of the rewarded video that reported success.
  static inline MulticastEvent<const std::string&> AdFinished;
  // The tag of the rewarded video that reported failure.
  static inline MulticastEvent<const std::string&> AdNotFinished;
  // Right after an interstitial was requested.
  static inline MulticastEvent<> InterstitialShown;
  // An interstitial ended, successfully or not.
  static inline MulticastEvent<> AdInterFinished;

  // A copy is a fresh manager: it shares neither the proxy nor its subscriptions.
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<PinegroveAdManagers>();
  }

  bool IsRewardedVideoAdReady() const { return _mediationProxy->IsRewardedVideoAvailable(); }
  bool IsInterstitialAdReady() const { return _mediationProxy->IsInterstitialAvailable(); }

  // Without a video ready: beforeAdShownCallback(false) and an error line, nothing else. With
  // one: beforeAdShownCallback(true), audio paused, the video requested; adFinishedCallback runs
  // after AdFinished once the video reports success. Either callback may be empty.
  void ShowRewardedAd(std::string adTag, const BeforeAdShownCallback& beforeAdShownCallback,
                      AdFinishedCallback adFinishedCallback);
  // Availability is the caller's to check (IsInterstitialAdReady).
  void ShowInterstitialAd();
  // Shows the banner after 1 s of game time, while a close reaches the plugin at once: a close
  // right after a show goes first, and the banner still appears a second later.
  void ShowBannerAd();
  void CloseBannerAd();
  void ShowTestSuit() {}

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnRewardedVideoFinished(bool isSuccess);
  void OnInterstitialFinished(bool isSuccess);

  std::string _adTag;
  float _previousVolume = 1.0f;
  AdFinishedCallback _adFinishedCallback;
  // The proxy is a child of this manager's object and goes with it.
  IAdMediationProxy* _mediationProxy = nullptr;
  IAdMediationProxy::Token rewardedVideoToken_ = 0;
  IAdMediationProxy::Token interstitialToken_ = 0;
};
