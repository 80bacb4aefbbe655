#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "desktop/DesktopPlugin.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/MessageQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/JavaBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/UiScreenPoint.h"

namespace plugin::testing {

// Every message the plugin may send, as the game's receiver registers them.
inline constexpr std::array<std::string_view, 13> kMessages{
    "Unity_SetDebugCallBack",
    "Unity_BannerClickFinshedAdsCallBack",
    "Unity_InterstitialFinishedAdsCallBack",
    "Unity_RewardVideoFinishedAdsCallBack",
    "Unity_RewardVideoCloseFinishedAdsCallBack",
    "Unity_PurchaseInitializedCallBack",
    "Unity_SocialNetworkingSignInCallBack",
    "Unity_PermissionsRequestCallback",
    "Unity_PurchaseSucceededCallBack",
    "Unity_PurchasePayDtailSuccededCallback",
    "Unity_PurchaseFailedCallBack",
    "Unity_PurchaseConvertCallBack",
    "Unity_AuthenticatedCallBack",
};

// Stands where the game's receiver stands, on the object "UnityHelper", and notes each message
// as "Method(text)".
class MessageRecorder final : public engine::Cloneable<MessageRecorder, engine::Behaviour> {
 public:
  MessageRecorder() { Register(std::make_index_sequence<kMessages.size()>()); }

  std::vector<std::string> heard;

 private:
  template <std::size_t... I>
  void Register(std::index_sequence<I...>) {
    (RegisterMessage<MessageRecorder>(kMessages[I], &MessageRecorder::Note<I>), ...);
  }
  template <std::size_t I>
  void Note(const std::string& text) {
    heard.push_back(std::string(kMessages[I]) + "(" + text + ")");
  }
};

// A fresh scene on a 540 × 960 screen with scripted input, the receiver in place, and the
// plugin installed with the settings a test gives (the defaults unless it installs again).
// Frames are 0.02 s.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages a previous test left posted would arrive in this one.
    engine::JavaBridge::DeliverPosted();
    engine::Loop::Reset();
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
    recorder = &engine::Scene::current()
                    .CreateGameObject(std::string(PluginMessages::kReceiver))
                    .AddComponent<MessageRecorder>();
    Install(PluginSettings{});
    Step();
  }
  void TearDown() override {
    DesktopPlugin::Uninstall();
    engine::JavaBridge::DeliverPosted();
    engine::Loop::Reset();
  }

  DesktopPlugin& Install(PluginSettings settings) {
    plugin = &DesktopPlugin::Install(std::move(settings));
    return *plugin;
  }

  // A call as the game's kit makes it, through the bridge by class name.
  template <class Return = void, class... Args>
  Return Call(std::string_view method, const Args&... args) {
    return engine::JavaBridge::FindClass(DesktopPlugin::kClassName)
        .CallStatic<Return>(method, args...);
  }

  void Step(int frames = 1) { driver.Step(frames); }
  void StepSeconds(double seconds) { driver.StepSeconds(seconds); }

  // The messages received so far, which are then forgotten.
  std::vector<std::string> Heard() {
    Step();
    return std::exchange(recorder->heard, {});
  }

  // The screen point (pixels) at the middle of a UI element.
  static glm::vec2 ScreenCenter(const engine::Component& element) {
    return UiScreenCenter(element);
  }

  // A press and a release at the point over the next two frames.
  void Tap(glm::vec2 point) {
    script.Tap(engine::Time::frameCount() + 1, point);
    Step(2);
  }

  engine::ScriptedInput script;
  engine::HeadlessDriver driver{0.02};
  MessageRecorder* recorder = nullptr;
  DesktopPlugin* plugin = nullptr;
};

}  // namespace plugin::testing
