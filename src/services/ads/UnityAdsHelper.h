#pragma once

#include <string_view>

// The plugin's ad calls, one each, through UnityHelperFunc's handle of the plugin class. Each
// first writes "----------<its name>() == Android" through TavroLogger::Log. Failures of the Java
// bridge (engine::JavaBridge::Error) reach the caller.
class UnityAdsHelper {
 public:
  static void Unity_InitializeAds();
  static void Unity_ShowBannerAds();
  static void Unity_CloseBannerAds();
  static bool Unity_InterstitialAdAvilable();
  static void Unity_ShowInterstitialAds();
  static bool Unity_RewardVideoIsAvailable();
  static void Unity_ShowRewardVideoAds();
  static void Unity_ShowNativeAds();
  static void Unity_CloseNativeAds();
  static void Unity_ShowPromoWindowAds();
  static void Unity_ClosePromoWindowAds();
  static void Unity_ShowTestSuit();

 private:
  static void Call(std::string_view name, std::string_view method);
  static bool Ask(std::string_view name, std::string_view method);
};
