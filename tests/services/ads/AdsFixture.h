#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeInProcess.h"
#include "services/ServicesFixture.h"

namespace services::testing {

// The plugin's ad methods while it lives. The availability questions answer from the two flags,
// which a test may change at any time; every call is noted with the real time it came at.
class AdPlugin {
 public:
  struct Call {
    std::string method;
    double time;
  };

  AdPlugin() {
    engine::JavaBridgeInProcess::Methods methods;
    for (const char* method :
         {"Android_InitializeAds", "Android_ShowBannerAds", "Android_CloseBannerAds",
          "Android_ShowInterstitialAds", "Android_ShowRewardVideoAds", "Android_ShowNativeAds",
          "Android_CloseNativeAds", "Android_ShowPromoWindowAds", "Android_ClosePromoWindowAds",
          "Android_ShowTestSuitAds"}) {
      methods.emplace(method, [this, method](std::span<const engine::JavaBridge::Value>) {
        Note(method);
        return engine::JavaBridge::Value{};
      });
    }
    methods.emplace("Android_InterstitialAdAvilable",
                    [this](std::span<const engine::JavaBridge::Value>) {
                      Note("Android_InterstitialAdAvilable");
                      return engine::JavaBridge::Value(interstitialReady);
                    });
    methods.emplace("Android_RewardVideoIsAvailable",
                    [this](std::span<const engine::JavaBridge::Value>) {
                      Note("Android_RewardVideoIsAvailable");
                      return engine::JavaBridge::Value(rewardedVideoReady);
                    });
    engine::JavaBridge::inProcess().Register(UnityHelperFunc::kPluginClass, std::move(methods));
  }
  ~AdPlugin() { engine::JavaBridge::inProcess().Unregister(UnityHelperFunc::kPluginClass); }
  AdPlugin(const AdPlugin&) = delete;
  AdPlugin& operator=(const AdPlugin&) = delete;

  // The methods called, in order.
  std::vector<std::string> Methods() const {
    std::vector<std::string> names;
    for (const Call& call : calls) {
      names.push_back(call.method);
    }
    return names;
  }
  // The real times at which method was called, rounded to frames of 0.02 s.
  std::vector<double> TimesOf(std::string_view method) const {
    std::vector<double> times;
    for (const Call& call : calls) {
      if (call.method == method) {
        times.push_back(std::round(call.time * 50.0) / 50.0);
      }
    }
    return times;
  }

  bool interstitialReady = false;
  bool rewardedVideoReady = false;
  std::vector<Call> calls;

 private:
  void Note(std::string method) {
    calls.push_back({std::move(method), engine::Time::realtimeSinceStartup()});
  }
};

// ServicesTest with the ad plugin registered.
class AdsTest : public ServicesTest {
 protected:
  // A plugin message, delivered at the next frame as the plugin's are.
  void Send(std::string_view message, std::string_view text) {
    engine::JavaBridge::PostMessage("UnityHelper", message, text);
    driver.Step();
  }

  AdPlugin plugin;
};

}  // namespace services::testing
