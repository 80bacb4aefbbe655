#pragma once

#include <optional>
#include <string_view>

#include "services/purchaser/Product.h"
#include "services/purchaser/PurchaseFailureReason.h"

// A purchase the store refused, and why.
struct FailedProduct {
  Product product;
  PurchaseFailureReason reason = PurchaseFailureReason::Unknown;

  // The record of "Unity_PurchaseFailedCallBack": the six fields of a product record, then the
  // name or the number of a PurchaseFailureReason value; later fields are ignored. Nullopt, after
  // an error line, when a field is missing or unreadable.
  static std::optional<FailedProduct> Read(std::string_view text);

  bool operator==(const FailedProduct&) const = default;
};
