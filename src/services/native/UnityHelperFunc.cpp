/*
 * Links the game with the publisher's Java plugin: waking puts the message receiver on this
 * component's game object and looks up the plugin class, and calls towards Java go through that
 * one cached handle. The network check and the MD5 helper are static and use neither.
 */
#include "services/native/UnityHelperFunc.h"

#include "engine/core/GameObject.h"
#include "engine/core/Md5.h"
#include "engine/platform/App.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelper.h"

const engine::JavaBridge::Class& UnityHelperFunc::SendAndroidSDKFactory() {
  // An empty handle tests false and means the class has not been found yet. If FindClass throws,
  // nothing is assigned, so the next call searches again.
  if (!_requestedAndroidCallback) {
    _requestedAndroidCallback = engine::JavaBridge::FindClass(kPluginClass);
  }
  return _requestedAndroidCallback;
}

void UnityHelperFunc::OnAwake() {
  InitUnityHelper();
  SendAndroidSDKFactory();
}

void UnityHelperFunc::InitUnityHelper() {
  if (isActive) {
    return;
  }
  gameObject().AddComponent<UnityHelper>();
  // This component and the receiver share one game object, so the rename applies to both.
  gameObject().SetName(std::string(UnityHelper::kObjectName));
  isActive = true;
}

bool UnityHelperFunc::CheckNetworks() {
  return engine::App::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool UnityHelperFunc::Unity_ExitGame() {
  TavroLogger::Log("Unity_ExitApp():");
  return SendAndroidSDKFactory().CallStatic<bool>("Android_ExitGame");
}

void UnityHelperFunc::Unity_PermissionsAllow(bool isAllow) {
  const std::string_view text = isAllow ? "True" : "False";
  TavroLogger::Log("Unity_PermissionsAllow():" + std::string(text));
  SendAndroidSDKFactory().CallStatic("Android_PermissionsAllow", text);
}

void UnityHelperFunc::Unity_GetPlatformType() {
  TavroLogger::Log("------------Unity_GetPlatformType():");
}

void UnityHelperFunc::Unity_GetLanguageType() {
  TavroLogger::Log("------------Unity_GetLanguageType():");
}

void UnityHelperFunc::Unity_CheckHuaWeiPay() {
  TavroLogger::Log("------------Unity_CheckHuaWeiPay():");
}

std::string UnityHelperFunc::GetMD5Hash(std::string_view input) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const engine::Md5::Digest digest =
      engine::Md5::Compute({reinterpret_cast<const std::uint8_t*>(input.data()), input.size()});
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (const std::uint8_t byte : digest) {
    // The high four bits come first and leading zeros stay: 0x3C gives "3c" and 0x05 gives "05".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}
