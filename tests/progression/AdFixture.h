#pragma once

#include <utility>

#include "desktop/DesktopPlugin.h"
#include "desktop/PluginSettings.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/JavaBridge.h"
#include "services/ads/PinegroveAdManagers.h"
#include "services/native/UnityHelper.h"

namespace progression::testing {

// The kit polls rewarded videos 11 s of real time after the ad manager wakes and interstitials
// 31 s after; the stand-in has loaded both long before.
constexpr double kRewardedReady = 11.5;
constexpr double kInterstitialReady = 31.5;

// The desktop stand-in of the publisher's plugin behind the ad service, for one test: installed
// with the given settings, and on leaving uninstalled with the kit's ad events emptied and the
// audio unpaused, so that nothing reaches the next test.
class StandInAds {
 public:
  explicit StandInAds(plugin::PluginSettings settings = {}) {
    Forget();
    plugin_ = &plugin::DesktopPlugin::Install(std::move(settings));
  }
  ~StandInAds() {
    plugin::DesktopPlugin::Uninstall();
    Forget();
  }
  StandInAds(const StandInAds&) = delete;
  StandInAds& operator=(const StandInAds&) = delete;

  plugin::DesktopPlugin& plugin() const { return *plugin_; }
  plugin::AdOverlay* overlay() const { return plugin_->ads().overlay(); }

 private:
  static void Forget() {
    // Answers a previous test left posted would arrive in this one.
    engine::JavaBridge::DeliverPosted();
    PinegroveAdManagers::AdFinished.Clear();
    PinegroveAdManagers::AdNotFinished.Clear();
    PinegroveAdManagers::InterstitialShown.Clear();
    PinegroveAdManagers::AdInterFinished.Clear();
    UnityHelper::AdBannerClickFinshed.Clear();
    UnityHelper::AdInterstitialFinished.Clear();
    UnityHelper::AdRewardVideoFinished.Clear();
    UnityHelper::AdRewardVideoCloseFinished.Clear();
    engine::AudioListener::SetPause(false);
    engine::AudioListener::SetVolume(1.0f);
  }

  plugin::DesktopPlugin* plugin_ = nullptr;
};

}  // namespace progression::testing
