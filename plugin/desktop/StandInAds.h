#pragma once

#include "desktop/AdOverlay.h"
#include "desktop/PluginSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace plugin {

class PluginMessages;

// The ad network of the desktop stand-in. After initialisation each full-screen format loads in
// the background: a load takes the warm-up time (real time) and brings an ad with the fill rate;
// one that brings none is tried again a warm-up later, so availability stays false until a load
// fills. Showing takes the loaded ad (the next load starts when it closes); with the failure
// rate, or with none loaded, the show fails at once.
//
// Messages, in the order the networks send them:
// - interstitial: "Unity_InterstitialFinishedAdsCallBack" true when closed, false when the show
//   failed;
// - rewarded video: "Unity_RewardVideoFinishedAdsCallBack" true when the countdown runs out,
//   then "Unity_RewardVideoCloseFinishedAdsCallBack" true when closed; closed early: finished
//   false, then close true; a failed show: finished false, then close false;
// - banner: a strip along the bottom of the screen; a click sends
//   "Unity_BannerClickFinshedAdsCallBack" true.
class StandInAds {
 public:
  StandInAds(const PluginSettings::Ads& settings, PluginMessages& messages);
  StandInAds(const StandInAds&) = delete;
  StandInAds& operator=(const StandInAds&) = delete;

  // Takes down the banner and an open ad without a word, as when the app is killed; neither
  // calls back afterwards.
  void TakeDown();

  // Starts the first loads; later calls change nothing.
  void Initialize();
  bool InterstitialAvailable();
  bool RewardedAvailable();
  void ShowInterstitial();
  void ShowRewarded();
  void ShowBanner();
  void CloseBanner();

  // The full-screen ad open now, or null.
  AdOverlay* overlay() const { return overlay_.Get(); }
  engine::GameObject* banner() const { return banner_.Get(); }

 private:
  struct Slot {
    bool loaded = false;
    double loadEndsAt = 0.0;
  };

  bool Available(Slot& slot);
  void Load(Slot& slot);
  // Takes the slot's ad for a show; false when the show fails.
  bool Take(Slot& slot);
  void Closed(AdOverlay::Kind kind, bool countdownEnded);

  PluginSettings::Ads settings_;
  PluginMessages& messages_;
  bool initialized_ = false;
  Slot interstitial_;
  Slot rewarded_;
  engine::Ref<AdOverlay> overlay_;
  engine::Ref<engine::GameObject> banner_;
};

}  // namespace plugin
