/*
 * Carries purchase requests to the plugin through UnityPurchaserHelper and turns the plugin's text
 * messages back into typed events. Requests return before the purchase is settled; the outcome
 * arrives later through UnityHelper's events, is parsed by the matching handler and raised to this
 * proxy's own listeners. Two members tie both directions together: _IsInitialized, set by the
 * plugin's answer, gates buying, restoring and prices, and _inAppSource labels the successes.
 */
#include "services/purchaser/NativePurchaserManagerProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/extensions/ExtentionMethods.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelper.h"
#include "services/purchaser/FailedProduct.h"
#include "services/purchaser/UnityPurchaserHelper.h"

namespace {

constexpr std::string_view kNotInitialized =
    "Unable to purchase product (system isn't initialized)";

}  // namespace

// The caller gets a reference, not ownership: the component belongs to the new object, and the
// reference is dead once that object is destroyed.
IPurchaserManagerProxy& NativePurchaserManagerProxy::Create(engine::Transform& transform) {
  engine::GameObject& manager = engine::Scene::current().CreateGameObject(std::string(kObjectName));
  manager.transform().SetParent(&transform);
  return manager.AddComponent<NativePurchaserManagerProxy>();
}

// Each handler captures this, so its token must be kept for OnDisable; a handler left behind would
// run on a destroyed component.
void NativePurchaserManagerProxy::OnEnable() {
  initializedMessage_ = UnityHelper::UnityPurchaseInitialized.Add(
      [this](bool isInitialized) { UnityPurchaseInitialized(isInitialized); });
  succeededMessage_ = UnityHelper::UnityPurchaseSucceeded.Add(
      [this](const std::string& product) { UnityPurchaseSucceeded(product); });
  failedMessage_ = UnityHelper::UnityPurchaseFailed.Add(
      [this](const std::string& failedProduct) { UnityPurchaseFailed(failedProduct); });
  convertMessage_ = UnityHelper::UnityPurchaseConvertFinished.Add(
      [this](const std::string& reddemProduct) { UnityPurchaseConvertFinished(reddemProduct); });
  payDetailMessage_ = UnityHelper::UnityPurchasePayDtailSucceded.Add(
      [this](const std::string& product) { UnityPurchasePayDtailSucceded(product); });
}

void NativePurchaserManagerProxy::OnDisable() {
  UnityHelper::UnityPurchaseInitialized.Remove(initializedMessage_);
  UnityHelper::UnityPurchaseSucceeded.Remove(succeededMessage_);
  UnityHelper::UnityPurchaseFailed.Remove(failedMessage_);
  UnityHelper::UnityPurchaseConvertFinished.Remove(convertMessage_);
  UnityHelper::UnityPurchasePayDtailSucceded.Remove(payDetailMessage_);
}

// Only sends the request. _IsInitialized does not change here but in UnityPurchaseInitialized,
// when the answer arrives.
void NativePurchaserManagerProxy::Initialize() {
  UnityPurchaserHelper::Unity_PurchaserInitialized();
}

void NativePurchaserManagerProxy::BuyProductId(std::string_view productId,
                                               StartedCallback startedCallback,
                                               std::string_view source) {
  // Stored before the plugin is called, so a success that arrives during the call already carries
  // the new label.
  _inAppSource = source;
  if (_IsInitialized) {
    UnityPurchaserHelper::Unity_PurchaserBuyId(productId, startedCallback);
  } else {
    ExtentionMethods::SafeInvoke(startedCallback, false);
    TavroLogger::Log(kNotInitialized);
  }
}

void NativePurchaserManagerProxy::RestorePurchases(std::string_view productId,
                                                   StartedCallback startedCallback,
                                                   std::string_view source) {
  _inAppSource = source;
  if (_IsInitialized) {
    UnityPurchaserHelper::Unity_PurchaserRestore(productId, startedCallback);
  } else {
    TavroLogger::Log("RestorePurchases FAIL. Not initialized.");
    ExtentionMethods::SafeInvoke(startedCallback, false);
  }
}

std::optional<Product> NativePurchaserManagerProxy::OnProductPrice(std::string_view productId) {
  if (!_IsInitialized) {
    TavroLogger::LogError(kNotInitialized);
    return std::nullopt;
  }
  const std::optional<std::vector<std::string>> priceData =
      UnityPurchaserHelper::Unity_PurchaserPrice(productId);
  // Null is handled apart from a list that is too short: an empty list passes this check and is
  // turned down by Product::Read.
  if (!priceData) {
    TavroLogger::LogError("Unable to purchase product (The price data obtained is null)");
    return std::nullopt;
  }
  // The span selects the overload that takes each string as one whole field, so a price such as
  // "1,99" is not split at its comma.
  return Product::Read(std::span<const std::string>(*priceData));
}

void NativePurchaserManagerProxy::CheckSubscription(std::string_view, SubscriptionCallback) {}

void NativePurchaserManagerProxy::ConvertCode(std::string_view convertCodeId) {
  UnityPurchaserHelper::Unity_PurchaserConvertCode(convertCodeId);
}

void NativePurchaserManagerProxy::CheckPayDetail() {
  UnityPurchaserHelper::Unity_CheckPayDetail();
}

void NativePurchaserManagerProxy::UnityPurchaseInitialized(bool isInitialized) {
  // The flag is set before the event is raised, so a handler that buys as soon as it hears true
  // passes the check in BuyProductId.
  _IsInitialized = isInitialized;
  initialized_.Invoke(isInitialized);
}

void NativePurchaserManagerProxy::UnityPurchaseSucceeded(const std::string& product) {
  if (const std::optional<Product> read = Product::Read(std::string_view(product))) {
    // A handler may start the next request, which relabels what follows but not this report.
    const std::string source = _inAppSource;
    purchaseSucceeded_.Invoke(*read, source);
  }
}

// Unlike a success, a failure is raised without the source label; listeners get the product and
// the reason.
void NativePurchaserManagerProxy::UnityPurchaseFailed(const std::string& failedProduct) {
  if (const std::optional<FailedProduct> read = FailedProduct::Read(failedProduct)) {
    purchaseFailed_.Invoke(read->product, read->reason);
  }
}

void NativePurchaserManagerProxy::UnityPurchaseConvertFinished(const std::string& reddemProduct) {
  if (const std::optional<ReddemProduct> read = ReddemProduct::Read(reddemProduct)) {
    purchaseConvertCodeFinished_.Invoke(*read);
  }
}

// The message has the same record layout as a success, but it is raised on its own event and
// without a source label.
void NativePurchaserManagerProxy::UnityPurchasePayDtailSucceded(const std::string& product) {
  if (const std::optional<Product> read = Product::Read(std::string_view(product))) {
    purchasePayDtailSucceded_.Invoke(*read);
  }
}
