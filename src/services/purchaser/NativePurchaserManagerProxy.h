#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Transform.h"
#include "services/purchaser/IPurchaserManagerProxy.h"

// The store over the publisher's plugin. The store is usable once the plugin has answered
// "Unity_PurchaseInitializedCallBack" with true (a later false makes it unusable again); before
// that, buying, restoring and price queries do not reach the plugin. The plugin's purchase
// messages come back through UnityHelper's events, which this component listens to while it is
// enabled.
//
// Each buy or restore request keeps its source label, also one refused for lack of
// initialisation, and every success reported after it carries that label until the next request:
// two buys before the first report attach the second label to both.
class NativePurchaserManagerProxy final
    : public engine::Cloneable<NativePurchaserManagerProxy, engine::Behaviour>,
      public IPurchaserManagerProxy {
 public:
  // The name of the object Create makes.
  static constexpr std::string_view kObjectName = "NativePurchaserManager";

  // A new object "NativePurchaserManager" under transform with a proxy on it, already listening to
  // the plugin.
  static IPurchaserManagerProxy& Create(engine::Transform& transform);

  void Initialize() override;
  bool IsInitialized() override { return _IsInitialized; }
  // Before initialisation: startedCallback(false) and a debug line, without the plugin.
  void BuyProductId(std::string_view productId, StartedCallback startedCallback,
                    std::string_view source) override;
  void RestorePurchases(std::string_view productId, StartedCallback startedCallback,
                        std::string_view source) override;
  MulticastEvent<bool>& Initialized() override { return initialized_; }
  // Nullopt before initialisation, when the plugin answers null, or when its strings do not read
  // as a product (fewer than six, an unreadable price or type).
  std::optional<Product> OnProductPrice(std::string_view productId) override;
  MulticastEvent<const Product&, const std::string&>& PurchaseSucceeded() override {
    return purchaseSucceeded_;
  }
  MulticastEvent<const Product&, PurchaseFailureReason>& PurchaseFailed() override {
    return purchaseFailed_;
  }
  MulticastEvent<const ReddemProduct&>& PurchaseConvertCodeFinished() override {
    return purchaseConvertCodeFinished_;
  }
  MulticastEvent<const Product&>& PurchasePayDtailSucceded() override {
    return purchasePayDtailSucceded_;
  }
  // Subscriptions are not checked: the callback is never called.
  void CheckSubscription(std::string_view subscriptionId,
                         SubscriptionCallback subscriptionCallback) override;
  void ConvertCode(std::string_view convertCodeId) override;
  void CheckPayDetail() override;

  // UnityHelper's handlers. A record that does not read raises nothing (PluginRecord reports it).
  void UnityPurchaseInitialized(bool isInitialized);
  void UnityPurchaseSucceeded(const std::string& product);
  void UnityPurchaseFailed(const std::string& failedProduct);
  void UnityPurchaseConvertFinished(const std::string& reddemProduct);
  void UnityPurchasePayDtailSucceded(const std::string& product);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MulticastEvent<bool> initialized_;
  MulticastEvent<const Product&, const std::string&> purchaseSucceeded_;
  MulticastEvent<const Product&, PurchaseFailureReason> purchaseFailed_;
  MulticastEvent<const ReddemProduct&> purchaseConvertCodeFinished_;
  MulticastEvent<const Product&> purchasePayDtailSucceded_;

  std::string _inAppSource;
  bool _IsInitialized = false;

  // The subscriptions to UnityHelper's events while enabled.
  MulticastEvent<bool>::Token initializedMessage_ = 0;
  MulticastEvent<const std::string&>::Token succeededMessage_ = 0;
  MulticastEvent<const std::string&>::Token failedMessage_ = 0;
  MulticastEvent<const std::string&>::Token convertMessage_ = 0;
  MulticastEvent<const std::string&>::Token payDetailMessage_ = 0;
};
