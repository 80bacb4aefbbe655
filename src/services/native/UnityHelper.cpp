/*
 * Receives the plugin's messages by name and turns them into static events. The constructor
 * registers each handler under a text name; a handler then passes its event and text to
 * RaiseBoolean or RaiseString. Both write the debug line first, and RaiseBoolean goes on only if
 * the text can be read. The debug message is the exception: it raises no event and sets the switch
 * that decides whether the other handlers' debug lines appear. Since the events are static,
 * subscriptions belong to the class and not to one component.
 */
#include "services/native/UnityHelper.h"

#include <optional>

#include "engine/core/Log.h"
#include "services/native/PluginText.h"
#include "services/native/TavroLogger.h"

namespace {

// The error goes straight to the engine's log, so it appears even while the debug switch is off.
std::optional<bool> ReadBoolean(std::string_view message, std::string_view text) {
  const std::optional<bool> value = PluginText::ParseBoolean(text);
  if (!value) {
    engine::Log::Error("UnityHelper." + std::string(message) + ": " + PluginText::Quoted(text) +
                       " is not a boolean (true or false)");
  }
  return value;
}

void DebugLine(std::string_view prefix, const std::string& text) {
  // LogError tests the switch as well; testing here first avoids joining the two strings for a
  // line that would be dropped.
  if (TavroLogger::GetDebug()) {
    TavroLogger::LogError(std::string(prefix) + text);
  }
}

void RaiseBoolean(MulticastEvent<bool>& event, std::string_view message, std::string_view prefix,
                  const std::string& text) {
  // Written before the text is read, so with debugging on even a text that raises nothing shows up
  // unchanged.
  DebugLine(prefix, text);
  // The condition tests whether a value was read, not whether it is true: "false" still raises the
  // event, with false, while "yes" or an empty text raises nothing.
  if (const std::optional<bool> value = ReadBoolean(message, text)) {
    event.Invoke(*value);
  }
}

void RaiseString(MulticastEvent<const std::string&>& event, std::string_view prefix,
                 const std::string& text) {
  DebugLine(prefix, text);
  // There is no check on the text, so an empty one raises the event too. Handlers get a reference
  // to the message's own string and must copy it if they need it after the call.
  event.Invoke(text);
}

}  // namespace

UnityHelper::UnityHelper() {
  // The names are the plugin's spelling, odd forms included, and some end in "CallBack", others in
  // "Callback". They are plain text the compiler does not compare with the method names, so
  // renaming a method must leave its string as it is.
  RegisterMessage("Unity_BannerClickFinshedAdsCallBack",
                  &UnityHelper::Unity_BannerClickFinshedAdsCallBack);
  RegisterMessage("Unity_InterstitialFinishedAdsCallBack",
                  &UnityHelper::Unity_InterstitialFinishedAdsCallBack);
  RegisterMessage("Unity_RewardVideoFinishedAdsCallBack",
                  &UnityHelper::Unity_RewardVideoFinishedAdsCallBack);
  RegisterMessage("Unity_RewardVideoCloseFinishedAdsCallBack",
                  &UnityHelper::Unity_RewardVideoCloseFinishedAdsCallBack);
  RegisterMessage("Unity_PurchaseInitializedCallBack",
                  &UnityHelper::Unity_PurchaseInitializedCallBack);
  RegisterMessage("Unity_PurchaseSucceededCallBack", &UnityHelper::Unity_PurchaseSucceededCallBack);
  RegisterMessage("Unity_PurchaseFailedCallBack", &UnityHelper::Unity_PurchaseFailedCallBack);
  RegisterMessage("Unity_PurchaseConvertCallBack", &UnityHelper::Unity_PurchaseConvertCallBack);
  RegisterMessage("Unity_PurchasePayDtailSuccededCallback",
                  &UnityHelper::Unity_PurchasePayDtailSuccededCallback);
  RegisterMessage("Unity_SocialNetworkingSignInCallBack",
                  &UnityHelper::Unity_SocialNetworkingSignInCallBack);
  RegisterMessage("Unity_AuthenticatedCallBack", &UnityHelper::Unity_AuthenticatedCallBack);
  RegisterMessage("Unity_PermissionsRequestCallback",
                  &UnityHelper::Unity_PermissionsRequestCallback);
  RegisterMessage("Unity_SetDebugCallBack", &UnityHelper::Unity_SetDebugCallBack);
}

void UnityHelper::Unity_BannerClickFinshedAdsCallBack(const std::string& strParam) {
  // The message name goes into the error line for an unreadable text, the prefix into the debug
  // line; the two are separate strings and must be kept in step by hand.
  RaiseBoolean(AdBannerClickFinshed, "Unity_BannerClickFinshedAdsCallBack",
               "----------Unity_BannerClickFinshedAdsCallBack():", strParam);
}

void UnityHelper::Unity_InterstitialFinishedAdsCallBack(const std::string& strParam) {
  RaiseBoolean(AdInterstitialFinished, "Unity_InterstitialFinishedAdsCallBack",
               "----------Unity_InterstitialFinishedAdsCallBack():", strParam);
}

void UnityHelper::Unity_RewardVideoFinishedAdsCallBack(const std::string& strParam) {
  RaiseBoolean(AdRewardVideoFinished, "Unity_RewardVideoFinishedAdsCallBack",
               "--------------Unity_RewardVideoFinishedAdsCallBack():", strParam);
}

void UnityHelper::Unity_RewardVideoCloseFinishedAdsCallBack(const std::string& strParam) {
  RaiseBoolean(AdRewardVideoCloseFinished, "Unity_RewardVideoCloseFinishedAdsCallBack",
               "--------------Unity_RewardVideoCloseFinishedAdsCallBack():", strParam);
}

void UnityHelper::Unity_PurchaseInitializedCallBack(const std::string& strParam) {
  RaiseBoolean(UnityPurchaseInitialized, "Unity_PurchaseInitializedCallBack",
               "-------------Unity_PurchaseInitializedCallBack():", strParam);
}

// The text is not examined here, so subscribers have to split and check it themselves; the same
// holds for the other string messages.
void UnityHelper::Unity_PurchaseSucceededCallBack(const std::string& strParam) {
  RaiseString(UnityPurchaseSucceeded, "-------------Unity_PurchaseSucceededCallBack():", strParam);
}

void UnityHelper::Unity_PurchaseFailedCallBack(const std::string& strParam) {
  RaiseString(UnityPurchaseFailed, "-------------Unity_PurchaseFailedCallBack():", strParam);
}

void UnityHelper::Unity_PurchaseConvertCallBack(const std::string& strParam) {
  RaiseString(UnityPurchaseConvertFinished,
              "-------------Unity_PurchaseConvertCallBack():", strParam);
}

void UnityHelper::Unity_PurchasePayDtailSuccededCallback(const std::string& strParam) {
  RaiseString(UnityPurchasePayDtailSucceded,
              "-------------Unity_PurchasePayDtailSuccededCallback():", strParam);
}

void UnityHelper::Unity_SocialNetworkingSignInCallBack(const std::string& strParam) {
  RaiseBoolean(UnitySocialInitialized, "Unity_SocialNetworkingSignInCallBack",
               "-------------Unity_SocialNetworkingSignInCallBack():", strParam);
}

void UnityHelper::Unity_AuthenticatedCallBack(const std::string& strParam) {
  // RaiseString takes no message name, since it has no reading step that could fail and need
  // reporting.
  RaiseString(UnitySocialAuthenticatedFinished,
              "-------------Unity_AuthenticatedCallBack():", strParam);
}

void UnityHelper::Unity_PermissionsRequestCallback(const std::string& isRequstPermissions) {
  // A refusal is reported like a grant: the text "false" raises the event with false, so
  // subscribers must look at the argument.
  RaiseBoolean(UnityPermissionsRequestFinished, "Unity_PermissionsRequestCallback",
               "-------------Unity_PermissionsRequestCallback():", isRequstPermissions);
}

void UnityHelper::Unity_SetDebugCallBack(const std::string& strParam) {
  // An unreadable text is reported and leaves the switch as it was. After "true", debug lines
  // appear from the next message on; this one leaves no trace in the debug log.
  if (const std::optional<bool> value = ReadBoolean("Unity_SetDebugCallBack", strParam)) {
    TavroLogger::SetDebug(*value);
  }
}
