/*
 * Forwards each ad operation to a static method of the plugin class, chosen by name, and keeps no
 * state. Commands go through Call and the two availability questions through Ask; both write a
 * debug line first, then fetch the plugin handle from UnityHelperFunc and make the call.
 */
#include "services/ads/UnityAdsHelper.h"

#include <string>

#include "services/native/TavroLogger.h"
#include "services/native/UnityHelperFunc.h"

namespace {

void WriteDebugLine(std::string_view name) {
  std::string line = "----------";
  line.append(name).append("() == Android");
  TavroLogger::Log(line);
}

}  // namespace

void UnityAdsHelper::Call(std::string_view name, std::string_view method) {
  // Written before the bridge is touched, so a call that throws has still left its name in the
  // log.
  WriteDebugLine(name);
  UnityHelperFunc::Instance().SendAndroidSDKFactory().CallStatic(method);
}

bool UnityAdsHelper::Ask(std::string_view name, std::string_view method) {
  WriteDebugLine(name);
  // The template argument selects the call that brings back a Java boolean, so the plugin method
  // named here has to return one.
  return UnityHelperFunc::Instance().SendAndroidSDKFactory().CallStatic<bool>(method);
}

void UnityAdsHelper::Unity_InitializeAds() {
  Call("Unity_InitializeAds", "Android_InitializeAds");
}

void UnityAdsHelper::Unity_ShowBannerAds() {
  Call("Unity_ShowBannerAds", "Android_ShowBannerAds");
}

void UnityAdsHelper::Unity_CloseBannerAds() {
  Call("Unity_CloseBannerAds", "Android_CloseBannerAds");
}

bool UnityAdsHelper::Unity_InterstitialAdAvilable() {
  return Ask("Unity_InterstitialAdAvilable", "Android_InterstitialAdAvilable");
}

void UnityAdsHelper::Unity_ShowInterstitialAds() {
  Call("Unity_ShowInterstitialAds", "Android_ShowInterstitialAds");
}

bool UnityAdsHelper::Unity_RewardVideoIsAvailable() {
  return Ask("Unity_RewardVideoIsAvailable", "Android_RewardVideoIsAvailable");
}

void UnityAdsHelper::Unity_ShowRewardVideoAds() {
  Call("Unity_ShowRewardVideoAds", "Android_ShowRewardVideoAds");
}

void UnityAdsHelper::Unity_ShowNativeAds() {
  Call("Unity_ShowNativeAds", "Android_ShowNativeAds");
}

void UnityAdsHelper::Unity_CloseNativeAds() {
  Call("Unity_CloseNativeAds", "Android_CloseNativeAds");
}

void UnityAdsHelper::Unity_ShowPromoWindowAds() {
  Call("Unity_ShowPromoWindowAds", "Android_ShowPromoWindowAds");
}

void UnityAdsHelper::Unity_ClosePromoWindowAds() {
  Call("Unity_ClosePromoWindowAds", "Android_ClosePromoWindowAds");
}

// The plugin's name for this one ends in Ads while ours does not, so the plugin names can't be
// derived by swapping the prefix.
void UnityAdsHelper::Unity_ShowTestSuit() {
  Call("Unity_ShowTestSuit", "Android_ShowTestSuitAds");
}
