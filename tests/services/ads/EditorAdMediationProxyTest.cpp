/*
 * Runs the ad proxy that works without a plugin through its interface and checks that it reports
 * no ads and raises no events.
 */
#include "services/ads/EditorAdMediationProxy.h"

#include <gtest/gtest.h>

#include "services/ServicesFixture.h"

namespace services::testing {
namespace {

using EditorAdMediationProxyTest = ServicesTest;

// No plugin class is registered: a single call to it would throw.
TEST_F(EditorAdMediationProxyTest, AnswersWithoutAPluginAndNeverRaisesAnything) {
  EditorAdMediationProxy proxy;
  int raised = 0;
  proxy.AddRewardedVideoFinished([&](bool) { ++raised; });
  proxy.AddInterstitialFinished([&](bool) { ++raised; });
  proxy.AddBannerClickFinished([&](bool) { ++raised; });
  IAdMediationProxy& ads = proxy;
  ads.Initialize();
  ads.ShowBanner();
  ads.ShowInterstitial();
  ads.ShowRewardedVideo();
  ads.ShowTestSuit();
  ads.CloseBanner();
  // A minute is longer than the 31 seconds the native proxy needs for its first two polls, so a
  // delayed event or poll would show.
  driver.StepSeconds(60.0);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace services::testing
