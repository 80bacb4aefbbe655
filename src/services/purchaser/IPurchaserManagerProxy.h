#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/extensions/MulticastEvent.h"
#include "services/purchaser/Product.h"
#include "services/purchaser/PurchaseFailureReason.h"
#include "services/purchaser/ReddemProduct.h"

// What the purchase manager asks of a store. Handlers are added to and removed from the five
// events through their accessors.
class IPurchaserManagerProxy {
 public:
  // Gets whether the request reached the store.
  using StartedCallback = std::function<void(bool)>;
  using SubscriptionCallback = std::function<void(bool)>;

  virtual ~IPurchaserManagerProxy() = default;

  virtual void Initialize() = 0;
  virtual bool IsInitialized() = 0;
  // `source` labels the request; the success reports that follow carry it.
  virtual void BuyProductId(std::string_view productId, StartedCallback startedCallback,
                            std::string_view source) = 0;
  virtual void RestorePurchases(std::string_view productId, StartedCallback startedCallback,
                                std::string_view source) = 0;
  // Whether the store is ready.
  virtual MulticastEvent<bool>& Initialized() = 0;
  virtual std::optional<Product> OnProductPrice(std::string_view productId) = 0;
  // The product and the source label of the latest buy or restore request.
  virtual MulticastEvent<const Product&, const std::string&>& PurchaseSucceeded() = 0;
  virtual MulticastEvent<const Product&, PurchaseFailureReason>& PurchaseFailed() = 0;
  virtual MulticastEvent<const ReddemProduct&>& PurchaseConvertCodeFinished() = 0;
  virtual MulticastEvent<const Product&>& PurchasePayDtailSucceded() = 0;
  virtual void CheckSubscription(std::string_view subscriptionId,
                                 SubscriptionCallback subscriptionCallback) = 0;
  virtual void ConvertCode(std::string_view convertCodeId) = 0;
  virtual void CheckPayDetail() = 0;
};
