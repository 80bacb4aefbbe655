#pragma once

#include "services/ads/IAdMediationProxy.h"

// An ad source without any plugin: nothing is ever available, nothing is shown and no event is
// raised, so the game runs its no-ad paths.
class EditorAdMediationProxy final : public IAdMediationProxy {
 public:
  void Initialize() override {}
  bool IsInterstitialAvailable() const override { return false; }
  bool IsRewardedVideoAvailable() const override { return false; }
  void ShowInterstitial() override {}
  void ShowRewardedVideo() override {}
  void ShowTestSuit() override {}
  void ShowBanner() override {}
  void CloseBanner() override {}
};
