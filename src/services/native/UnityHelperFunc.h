#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/JavaBridge.h"
#include "services/extensions/MonoSingleton.h"

// The calling side of the publisher's plugin: holds the handle of the plugin's Java class, sets
// up the receiver of its messages (a UnityHelper on this object, renamed "UnityHelper") and makes
// a few general calls. Reached as UnityHelperFunc::Instance(), which creates it on first use, so
// the receiver exists as soon as anything has called the plugin. Failures of the Java bridge
// (engine::JavaBridge::Error) are not caught: they reach the caller.
class UnityHelperFunc final : public MonoSingleton<UnityHelperFunc> {
 public:
  static constexpr std::string_view kClassName = "UnityHelperFunc";
  static constexpr std::string_view kPluginClass = "com.tavro.helper.U3dPlugin";

  // The plugin's class, found the first time it is asked for and kept for the component's life.
  const engine::JavaBridge::Class& SendAndroidSDKFactory();

  // Adds the receiver once; later calls do nothing.
  void InitUnityHelper();

  // True unless the device reports no reachable network.
  static bool CheckNetworks();

  // True when the plugin handles leaving the game, false when the caller shows its own quit
  // dialog.
  bool Unity_ExitGame();
  // Passes "True" or "False" on to the plugin.
  void Unity_PermissionsAllow(bool isAllow);
  // Debug lines only.
  void Unity_GetPlatformType();
  void Unity_GetLanguageType();
  void Unity_CheckHuaWeiPay();

  // The MD5 digest of the UTF-8 bytes of input: 32 lower-case hexadecimal digits, two per byte
  // in digest order.
  static std::string GetMD5Hash(std::string_view input);

  // Set once the receiver has been added.
  bool isActive = false;

 protected:
  // Adds the receiver and finds the plugin's class.
  void OnAwake() override;

 private:
  engine::JavaBridge::Class _requestedAndroidCallback;
};
