/*
 * Gives the service tests a clean start and a scripted plugin. The kit's events are static and
 * outlive a test, so the fixture empties them on both sides of each one. FakePlugin registers
 * itself with the in-process Java bridge for its lifetime, turning calls from the services into
 * text a test can compare and handing back prepared answers.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeInProcess.h"
#include "services/ads/PinegroveAdManagers.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelper.h"
#include "services/native/UnityHelperFunc.h"
#include "services/purchaser/PinegrovePurchaserManager.h"
#include "services/social/PinegroveSocialNetworksManager.h"
#include "support/LogCapture.h"

namespace services::testing {

// An empty scene at time 0 with 0.02 s frames, the kit's events without handlers, its debug log
// off and the audio the ads pause unpaused at full volume, before and after every test.
class ServicesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Forget();
  }
  void TearDown() override {
    // Handlers are dropped before the scene is torn down; tests add lambdas that capture the
    // fixture, and these must not remain in static events once it is gone.
    Forget();
    EngineTest::TearDown();
  }

  // Steps frames until real time has reached seconds since the test began, whatever the time
  // scale.
  void StepUntil(double seconds) {
    // The small margin absorbs rounding in the summed frame times: at 10.9999999 a target of 11
    // counts as reached instead of costing another frame. The target is a point in time, not a
    // duration, so one already past steps nothing.
    while (engine::Time::unscaledTimeAsDouble() + 1e-6 < seconds) {
      driver.Step();
    }
  }

 private:
  // The events are listed by hand. A new static event has to be added here, or its handlers leak
  // from one test into the next.
  static void Forget() {
    UnityHelper::AdBannerClickFinshed.Clear();
    UnityHelper::AdInterstitialFinished.Clear();
    UnityHelper::AdRewardVideoFinished.Clear();
    UnityHelper::AdRewardVideoCloseFinished.Clear();
    UnityHelper::UnityPurchaseInitialized.Clear();
    UnityHelper::UnityPurchaseSucceeded.Clear();
    UnityHelper::UnityPurchaseFailed.Clear();
    UnityHelper::UnityPurchaseConvertFinished.Clear();
    UnityHelper::UnityPurchasePayDtailSucceded.Clear();
    UnityHelper::UnitySocialInitialized.Clear();
    UnityHelper::UnitySocialAuthenticatedFinished.Clear();
    UnityHelper::UnityPermissionsRequestFinished.Clear();
    PinegroveAdManagers::AdFinished.Clear();
    PinegroveAdManagers::AdNotFinished.Clear();
    PinegroveAdManagers::InterstitialShown.Clear();
    PinegroveAdManagers::AdInterFinished.Clear();
    PinegroveSocialNetworksManager::TavroLoginSucceeded.Clear();
    PinegroveSocialNetworksManager::TavroAuthenticateSucceeded.Clear();
    PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Clear();
    PinegroveSocialNetworksManager::TavroPermissionsFinished.Clear();
    PinegrovePurchaserManager::TavroInitialized.Clear();
    PinegrovePurchaserManager::TavroPurchaseSucceeded.Clear();
    PinegrovePurchaserManager::TavroPurchaseFailed.Clear();
    PinegrovePurchaserManager::TavroPurchaseConvertCodeFinished.Clear();
    PinegrovePurchaserManager::TavroPurchasePayDtailSucceded.Clear();
    TavroLogger::SetDebug(false);
    engine::AudioListener::SetPause(false);
    engine::AudioListener::SetVolume(1.0f);
  }
};

// The plugin's class in the in-process bridge while it lives: each method named in answers
// records its call, as "Method(arg,arg)", and returns its answer, which a test may change; any
// other method is missing.
class FakePlugin {
 public:
  explicit FakePlugin(std::map<std::string, engine::JavaBridge::Value> given)
      : answers(std::move(given)) {
    engine::JavaBridgeInProcess::Methods methods;
    // The set of callable methods is fixed here. A key added to answers later is not registered,
    // while a changed value takes effect at the next call.
    for (const auto& entry : this->answers) {
      const std::string& name = entry.first;
      // The name is captured by copy because the handler outlives the loop. The captured this is
      // also why the class cannot be copied.
      methods.emplace(name, [this, name](std::span<const engine::JavaBridge::Value> args) {
        std::string call = name + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
          call += (i == 0 ? "" : ",") + Text(args[i]);
        }
        calls.push_back(call + ")");
        // Looked up at call time, so a test can change an answer between calls; erasing the key
        // would make at() throw.
        return this->answers.at(name);
      });
    }
    engine::JavaBridge::inProcess().Register(UnityHelperFunc::kPluginClass, std::move(methods));
  }
  // AdPlugin uses the same class name and its destructor unregisters it too, so the two should not
  // live at the same time.
  ~FakePlugin() { engine::JavaBridge::inProcess().Unregister(UnityHelperFunc::kPluginClass); }
  FakePlugin(const FakePlugin&) = delete;
  FakePlugin& operator=(const FakePlugin&) = delete;

  std::map<std::string, engine::JavaBridge::Value> answers;
  std::vector<std::string> calls;

 private:
  // Suffixes keep number types apart in the recorded text: a 32-bit 5 is "5", a 64-bit one "5L",
  // and the float 0.5 becomes "0.500000f" because to_string prints six decimals. Other types show
  // just their type name.
  static std::string Text(const engine::JavaBridge::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      return *text;
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
      return *flag ? "true" : "false";
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      return std::to_string(*number);
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      return std::to_string(*number) + "L";
    }
    if (const auto* number = std::get_if<float>(&value)) {
      return std::to_string(*number) + "f";
    }
    return std::string(engine::JavaBridge::TypeName(value));
  }
};

}  // namespace services::testing
