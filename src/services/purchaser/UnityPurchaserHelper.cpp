/*
 * Turns each purchase request into a static call on the plugin's Java class and hands back its
 * immediate answer, by callback or return value. Purchase results do not pass through here.
 */
#include "services/purchaser/UnityPurchaserHelper.h"

#include "services/extensions/ExtentionMethods.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelperFunc.h"

namespace {

// Going through Instance() creates UnityHelperFunc on first use, so the message receiver is in
// place before the plugin is called.
const engine::JavaBridge::Class& Plugin() {
  return UnityHelperFunc::Instance().SendAndroidSDKFactory();
}

}  // namespace

void UnityPurchaserHelper::Unity_PurchaserInitialized() {
  TavroLogger::Log("----------Unity_PurchaserInitialized() == Android");
  Plugin().CallStatic("Android_PurchasrInitalizd");
}

void UnityPurchaserHelper::Unity_PurchaserBuyId(std::string_view productId,
                                                const StartedCallback& startedCallback) {
  // The plugin call is an argument, so it runs first, even when the callback is empty. If the
  // bridge throws, the callback is not called.
  ExtentionMethods::SafeInvoke(startedCallback,
                               Plugin().CallStatic<bool>("Android_PurchaserBuyId", productId));
}

void UnityPurchaserHelper::Unity_PurchaserRestore(std::string_view productId,
                                                  const StartedCallback& startedCallback) {
  ExtentionMethods::SafeInvoke(startedCallback,
                               Plugin().CallStatic<bool>("Android_PurchaserRestore", productId));
}

std::optional<std::vector<std::string>> UnityPurchaserHelper::Unity_PurchaserPrice(
    std::string_view productId) {
  // The optional keeps a null array from Java distinct from an empty one.
  return Plugin().CallStatic<std::optional<std::vector<std::string>>>("Android_PurchaserPrice",
                                                                      productId);
}

void UnityPurchaserHelper::Unity_PurchaserConvertCode(std::string_view convertCodeId) {
  Plugin().CallStatic("Android_PurchaserConvertCode", convertCodeId);
}

void UnityPurchaserHelper::Unity_CheckPayDetail() {
  Plugin().CallStatic("Android_CheckPayDetail");
}
