/*
 * Runs the purchase service as a thin layer over a proxy that it creates on a child object when it
 * wakes. Requests go down through Proxy() to the store; results come back through the proxy's
 * events and are raised again on the static events, so listeners can subscribe without an
 * instance. The tokens kept from waking are what OnDestroy needs to undo the forwarding.
 */
#include "services/purchaser/PinegrovePurchaserManager.h"

#include "engine/core/Assert.h"
#include "services/purchaser/NativePurchaserManagerProxy.h"

void PinegrovePurchaserManager::OnAwake() {
  MonoSingleton::OnAwake();
  // Create has to come before Initialize: the proxy it returns already listens to the plugin,
  // whose answer arrives as a message.
  IPurchaserManagerProxy& proxy = NativePurchaserManagerProxy::Create(transform());
  // The interface is not itself a Component, so this casts across to the component side of the
  // same object. The Ref holds that side and can tell when the object is gone.
  _purchaserManagerProxy = dynamic_cast<engine::Component*>(&proxy);
  proxy.Initialize();
  // The lambdas capture nothing and touch only static events, so they do not depend on this
  // manager's address.
  initialized_ = proxy.Initialized().Add([](bool ready) { TavroInitialized.Invoke(ready); });
  purchaseSucceeded_ =
      proxy.PurchaseSucceeded().Add([](const Product& product, const std::string& source) {
        TavroPurchaseSucceeded.Invoke(product, source);
      });
  purchaseFailed_ =
      proxy.PurchaseFailed().Add([](const Product& product, PurchaseFailureReason reason) {
        TavroPurchaseFailed.Invoke(product, reason);
      });
  purchaseConvertCodeFinished_ = proxy.PurchaseConvertCodeFinished().Add(
      [](const ReddemProduct& redeemed) { TavroPurchaseConvertCodeFinished.Invoke(redeemed); });
  purchasePayDtailSucceded_ = proxy.PurchasePayDtailSucceded().Add(
      [](const Product& product) { TavroPurchasePayDtailSucceded.Invoke(product); });
}

// Looks the proxy up directly instead of through Proxy(), whose assertion would fail when the
// child has been destroyed before the manager.
void PinegrovePurchaserManager::OnDestroy() {
  MonoSingleton::OnDestroy();
  // The proxy's object may have gone first, its events with it.
  auto* proxy = dynamic_cast<IPurchaserManagerProxy*>(_purchaserManagerProxy.Get());
  if (proxy == nullptr) {
    return;
  }
  proxy->Initialized().Remove(initialized_);
  proxy->PurchaseSucceeded().Remove(purchaseSucceeded_);
  proxy->PurchaseFailed().Remove(purchaseFailed_);
  proxy->PurchaseConvertCodeFinished().Remove(purchaseConvertCodeFinished_);
  proxy->PurchasePayDtailSucceded().Remove(purchasePayDtailSucceded_);
}

IPurchaserManagerProxy& PinegrovePurchaserManager::Proxy() const {
  // Fetched anew on each call, because a stored interface pointer would not show that the child
  // was destroyed. A null component stays null through the cast and trips the assertion.
  auto* proxy = dynamic_cast<IPurchaserManagerProxy*>(_purchaserManagerProxy.Get());
  ENGINE_ASSERT(proxy != nullptr,
                "PinegrovePurchaserManager: its NativePurchaserManager child was destroyed");
  return *proxy;
}

bool PinegrovePurchaserManager::IsInitialized() {
  return Proxy().IsInitialized();
}

void PinegrovePurchaserManager::BuyProductId(std::string_view productId,
                                             StartedCallback startedCallback,
                                             std::string_view source) {
  // The proxy makes the initialisation check, so a refused request still answers through the
  // callback moved in here.
  Proxy().BuyProductId(productId, std::move(startedCallback), source);
}

void PinegrovePurchaserManager::RestorePurchases(std::string_view productId,
                                                 StartedCallback startedCallback,
                                                 std::string_view source) {
  Proxy().RestorePurchases(productId, std::move(startedCallback), source);
}

std::optional<Product> PinegrovePurchaserManager::OnProductPrice(std::string_view productId) {
  return Proxy().OnProductPrice(productId);
}

void PinegrovePurchaserManager::CheckSubscription(std::string_view subscriptionId,
                                                  SubscriptionCallback subscriptionCallback) {
  Proxy().CheckSubscription(subscriptionId, std::move(subscriptionCallback));
}

void PinegrovePurchaserManager::ConvertCode(std::string_view convertCode) {
  Proxy().ConvertCode(convertCode);
}

void PinegrovePurchaserManager::CheckPayDetail() {
  Proxy().CheckPayDetail();
}
