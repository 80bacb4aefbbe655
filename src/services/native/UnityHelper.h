#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "services/extensions/MulticastEvent.h"

// The receiving side of the publisher's plugin: the component on the scene object "UnityHelper"
// whose messages the plugin sends by name (registered with the engine's messages by name, so
// messages posted through engine::JavaBridge reach it between frames). Each message writes its
// debug line through TavroLogger::LogError, turns its text into the event's argument and raises
// one static event, which the service proxies subscribe to.
//
// Boolean texts are "true" or "false" in any letter case, white space around them ignored. A
// boolean message with any other text raises nothing and is reported through the engine's error
// log. String events get the text unchanged.
class UnityHelper final : public engine::Cloneable<UnityHelper, engine::Behaviour> {
 public:
  // The object the plugin addresses.
  static constexpr std::string_view kObjectName = "UnityHelper";

  static inline MulticastEvent<bool> AdBannerClickFinshed;
  static inline MulticastEvent<bool> AdInterstitialFinished;
  static inline MulticastEvent<bool> AdRewardVideoFinished;
  static inline MulticastEvent<bool> AdRewardVideoCloseFinished;
  static inline MulticastEvent<bool> UnityPurchaseInitialized;
  static inline MulticastEvent<const std::string&> UnityPurchaseSucceeded;
  static inline MulticastEvent<const std::string&> UnityPurchaseFailed;
  static inline MulticastEvent<const std::string&> UnityPurchaseConvertFinished;
  static inline MulticastEvent<const std::string&> UnityPurchasePayDtailSucceded;
  static inline MulticastEvent<bool> UnitySocialInitialized;
  static inline MulticastEvent<const std::string&> UnitySocialAuthenticatedFinished;
  static inline MulticastEvent<bool> UnityPermissionsRequestFinished;

  UnityHelper();

  // The plugin's messages, each registered under its own name.
  void Unity_BannerClickFinshedAdsCallBack(const std::string& strParam);
  void Unity_InterstitialFinishedAdsCallBack(const std::string& strParam);
  void Unity_RewardVideoFinishedAdsCallBack(const std::string& strParam);
  void Unity_RewardVideoCloseFinishedAdsCallBack(const std::string& strParam);
  void Unity_PurchaseInitializedCallBack(const std::string& strParam);
  void Unity_PurchaseSucceededCallBack(const std::string& strParam);
  void Unity_PurchaseFailedCallBack(const std::string& strParam);
  void Unity_PurchaseConvertCallBack(const std::string& strParam);
  void Unity_PurchasePayDtailSuccededCallback(const std::string& strParam);
  void Unity_SocialNetworkingSignInCallBack(const std::string& strParam);
  void Unity_AuthenticatedCallBack(const std::string& strParam);
  void Unity_PermissionsRequestCallback(const std::string& isRequstPermissions);
  // Sets TavroLogger's debug switch from a boolean text; writes no line.
  void Unity_SetDebugCallBack(const std::string& strParam);
};
