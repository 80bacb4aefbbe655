#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/extensions/MonoSingleton.h"
#include "services/extensions/MulticastEvent.h"
#include "services/purchaser/IPurchaserManagerProxy.h"

// The purchase service: buying and restoring products, their prices, redeeming codes and
// outstanding payment details, all forwarded to its proxy, the plugin's
// (NativePurchaserManagerProxy on a child object, made and initialised when the manager wakes).
// The proxy's five events are passed on through the manager's static ones. Nothing starts until
// something first asks for Instance().
class PinegrovePurchaserManager final : public MonoSingleton<PinegrovePurchaserManager> {
 public:
  static constexpr std::string_view kClassName = "PinegrovePurchaserManager";

  using StartedCallback = IPurchaserManagerProxy::StartedCallback;
  using SubscriptionCallback = IPurchaserManagerProxy::SubscriptionCallback;

  // Whether the store is ready.
  static inline MulticastEvent<bool> TavroInitialized;
  // The product and the source label of the latest buy or restore request.
  static inline MulticastEvent<const Product&, const std::string&> TavroPurchaseSucceeded;
  static inline MulticastEvent<const Product&, PurchaseFailureReason> TavroPurchaseFailed;
  static inline MulticastEvent<const ReddemProduct&> TavroPurchaseConvertCodeFinished;
  static inline MulticastEvent<const Product&> TavroPurchasePayDtailSucceded;

  bool IsInitialized();
  void BuyProductId(std::string_view productId, StartedCallback startedCallback,
                    std::string_view source);
  void RestorePurchases(std::string_view productId, StartedCallback startedCallback,
                        std::string_view source);
  std::optional<Product> OnProductPrice(std::string_view productId);
  void CheckSubscription(std::string_view subscriptionId,
                         SubscriptionCallback subscriptionCallback);
  void ConvertCode(std::string_view convertCode);
  void CheckPayDetail();

 protected:
  // Makes the proxy, initialises it and forwards its events.
  void OnAwake() override;
  // Stops forwarding.
  void OnDestroy() override;

 private:
  // The proxy lives on a child object; it goes only with the manager's own object.
  IPurchaserManagerProxy& Proxy() const;

  engine::Ref<engine::Component> _purchaserManagerProxy;
  MulticastEvent<bool>::Token initialized_ = 0;
  MulticastEvent<const Product&, const std::string&>::Token purchaseSucceeded_ = 0;
  MulticastEvent<const Product&, PurchaseFailureReason>::Token purchaseFailed_ = 0;
  MulticastEvent<const ReddemProduct&>::Token purchaseConvertCodeFinished_ = 0;
  MulticastEvent<const Product&>::Token purchasePayDtailSucceded_ = 0;
};
