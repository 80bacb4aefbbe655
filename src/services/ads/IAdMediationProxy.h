#pragma once

#include <utility>

#include "services/extensions/MulticastEvent.h"

// What the ad manager asks of an ad source. The three events are the part every source shares,
// so they live here; a source raises them, its users add and remove handlers.
class IAdMediationProxy {
 public:
  using Handler = MulticastEvent<bool>::Handler;
  using Token = MulticastEvent<bool>::Token;

  virtual ~IAdMediationProxy() = default;

  // Raised with true when the video played to its end (its reward is earned).
  Token AddRewardedVideoFinished(Handler handler) {
    return RewardedVideoFinished.Add(std::move(handler));
  }
  void RemoveRewardedVideoFinished(Token token) { RewardedVideoFinished.Remove(token); }
  Token AddInterstitialFinished(Handler handler) {
    return InterstitialFinished.Add(std::move(handler));
  }
  void RemoveInterstitialFinished(Token token) { InterstitialFinished.Remove(token); }
  Token AddBannerClickFinished(Handler handler) {
    return BannerClickFinished.Add(std::move(handler));
  }
  void RemoveBannerClickFinished(Token token) { BannerClickFinished.Remove(token); }

  virtual void Initialize() = 0;
  virtual bool IsInterstitialAvailable() const = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowTestSuit() = 0;
  virtual void ShowBanner() = 0;
  virtual void CloseBanner() = 0;

 protected:
  MulticastEvent<bool> RewardedVideoFinished;
  MulticastEvent<bool> InterstitialFinished;
  MulticastEvent<bool> BannerClickFinished;
};
