#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "services/ads/IAdMediationProxy.h"

namespace engine {
class Transform;
}

// The plugin's ads. Availability is never asked of the plugin on demand: two polls, routines on
// this component, keep the flags. Each poll asks the plugin after every period of real time until
// the answer is true (interstitials every 30 s, rewarded videos every 10 s); both start 1 s of
// game time after Initialize. A flag once true stays true until the plugin reports the ad it
// covers as closed, which clears it and polls again. The plugin's ad messages arrive through
// UnityHelper's events.
class NativeAdsMediationProxy final : public engine::Behaviour, public IAdMediationProxy {
 public:
  static constexpr std::string_view kObjectName = "NativeMediationHelper";
  static constexpr float kPollStartDelay = 1.0f;
  static constexpr float kInterstitialPollPeriod = 30.0f;
  static constexpr float kRewardedVideoPollPeriod = 10.0f;

  NativeAdsMediationProxy() = default;
  // Leaves UnityHelper's events, whose handlers point here.
  ~NativeAdsMediationProxy() override;
  // A copy is a fresh proxy, neither initialised nor subscribed to anything.
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<NativeAdsMediationProxy>();
  }

  // A new object "NativeMediationHelper" under parent, carrying a new proxy.
  static IAdMediationProxy& Create(engine::Transform& parent);

  // Initialises the plugin's ads, subscribes to its ad messages and schedules both polls.
  void Initialize() override;
  bool IsInterstitialAvailable() const override { return _isInterstitialAvailable; }
  bool IsRewardedVideoAvailable() const override { return _isRewardedVideoAvailable; }
  void ShowInterstitial() override;
  void ShowRewardedVideo() override;
  void ShowTestSuit() override;
  void ShowBanner() override;
  void CloseBanner() override;
  void ShowNative();
  void CloseNative();
  void ShowPromoWindow();
  void ClosePromoWindow();

  // Removes the handlers Initialize added.
  void AdDestroy();

 private:
  void AdBannerClickFinshed(bool isClick);
  void AdInterstitialFinished(bool interFinished);
  void AdRewardVideoFinished(bool rewardVideo);
  void AdRewardVideoCloseFinishd(bool rewardVideoClose);

  void StartInterstitialPoll();
  void StartRewardedVideoPoll();
  // Until available holds: wait period real seconds, then ask; a true answer writes readyLine
  // and sets available.
  engine::Routine Poll(bool& available, float period, bool (*ask)(), std::string_view readyLine);

  bool _isRewardedVideoAvailable = false;
  bool _isInterstitialAvailable = false;
  Token bannerClickToken_ = 0;
  Token interstitialToken_ = 0;
  Token rewardVideoToken_ = 0;
  Token rewardVideoCloseToken_ = 0;
};
