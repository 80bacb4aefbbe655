/*
 * Checks that the static ad calls are thin passes to a Java plugin: one helper call makes one
 * plugin call and writes one Info line, and the two availability queries hand back the plugin's
 * own answer. The fixture's plugin object records the calls and holds the ready flags that the
 * tests flip. When the plugin class is registered without its methods, the bridge's error reaches
 * the caller.
 */
#include "services/ads/UnityAdsHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/AdsFixture.h"

namespace services::testing {
namespace {

using UnityAdsHelperTest = AdsTest;

TEST_F(UnityAdsHelperTest, EachOperationWritesItsLineAndCallsItsPluginMethod) {
  struct Case {
    void (*operation)();
    const char* name;
    const char* method;
  };
  // The two availability queries return a value, so their pointers don't convert to void (*)() and
  // a lambda drops the result. The log name and the plugin method are separate columns because
  // more than the prefix can differ: Unity_ShowTestSuit calls Android_ShowTestSuitAds.
  const Case cases[] = {
      {&UnityAdsHelper::Unity_InitializeAds, "Unity_InitializeAds", "Android_InitializeAds"},
      {&UnityAdsHelper::Unity_ShowBannerAds, "Unity_ShowBannerAds", "Android_ShowBannerAds"},
      {&UnityAdsHelper::Unity_CloseBannerAds, "Unity_CloseBannerAds", "Android_CloseBannerAds"},
      {[] { UnityAdsHelper::Unity_InterstitialAdAvilable(); }, "Unity_InterstitialAdAvilable",
       "Android_InterstitialAdAvilable"},
      {&UnityAdsHelper::Unity_ShowInterstitialAds, "Unity_ShowInterstitialAds",
       "Android_ShowInterstitialAds"},
      {[] { UnityAdsHelper::Unity_RewardVideoIsAvailable(); }, "Unity_RewardVideoIsAvailable",
       "Android_RewardVideoIsAvailable"},
      {&UnityAdsHelper::Unity_ShowRewardVideoAds, "Unity_ShowRewardVideoAds",
       "Android_ShowRewardVideoAds"},
      {&UnityAdsHelper::Unity_ShowNativeAds, "Unity_ShowNativeAds", "Android_ShowNativeAds"},
      {&UnityAdsHelper::Unity_CloseNativeAds, "Unity_CloseNativeAds", "Android_CloseNativeAds"},
      {&UnityAdsHelper::Unity_ShowPromoWindowAds, "Unity_ShowPromoWindowAds",
       "Android_ShowPromoWindowAds"},
      {&UnityAdsHelper::Unity_ClosePromoWindowAds, "Unity_ClosePromoWindowAds",
       "Android_ClosePromoWindowAds"},
      {&UnityAdsHelper::Unity_ShowTestSuit, "Unity_ShowTestSuit", "Android_ShowTestSuitAds"},
  };
  TavroLogger::SetDebug(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing here, with a new LogCapture per pass, leaves just the current case's call and line
    // for the exact comparisons below.
    plugin.calls.clear();
    LogCapture log;
    c.operation();
    EXPECT_EQ(plugin.Methods(), std::vector<std::string>{c.method});
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(TavroLogger::TAG) + "----------" +
                                                    c.name + "() == Android"});
    EXPECT_EQ(log.levels(), std::vector<engine::LogLevel>{engine::LogLevel::Info});
  }
}

TEST_F(UnityAdsHelperTest, AvailabilityIsThePluginsAnswer) {
  EXPECT_FALSE(UnityAdsHelper::Unity_InterstitialAdAvilable());
  EXPECT_FALSE(UnityAdsHelper::Unity_RewardVideoIsAvailable());
  plugin.interstitialReady = true;
  EXPECT_TRUE(UnityAdsHelper::Unity_InterstitialAdAvilable());
  EXPECT_FALSE(UnityAdsHelper::Unity_RewardVideoIsAvailable());
  plugin.rewardedVideoReady = true;
  EXPECT_TRUE(UnityAdsHelper::Unity_RewardVideoIsAvailable());
}

TEST_F(UnityAdsHelperTest, APluginWithoutTheMethodFailsAtTheCaller) {
  // Registers the plugin class with an empty method table, so the lookup fails both for a void
  // call and for one that returns a value.
  engine::JavaBridge::inProcess().Register(UnityHelperFunc::kPluginClass, {});
  EXPECT_THROW(UnityAdsHelper::Unity_ShowBannerAds(), engine::JavaBridge::Error);
  EXPECT_THROW(UnityAdsHelper::Unity_RewardVideoIsAvailable(), engine::JavaBridge::Error);
}

}  // namespace
}  // namespace services::testing
