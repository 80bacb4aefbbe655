/*
 * Parses a refused purchase by letting Product::Read take the leading fields of one shared
 * PluginRecord, then reading the reason behind them.
 */
#include "services/purchaser/FailedProduct.h"

#include <string>

#include "services/native/PluginRecord.h"

std::optional<FailedProduct> FailedProduct::Read(std::string_view text) {
  static const std::string kLayout = std::string(Product::kLayout) + ",reason";
  const PluginRecord record("failed-product record", text);
  if (!record.Expect(Product::kFieldCount + 1, kLayout)) {
    return std::nullopt;
  }
  std::optional<Product> product = Product::Read(record);
  if (!product) {
    return std::nullopt;
  }
  // Fields count from 0, so with kFieldCount at 6 the reason is field 6, the seventh.
  const std::optional<std::int32_t> reason =
      record.Enumeration(Product::kFieldCount, "reason", kPurchaseFailureReasonNames);
  if (!reason) {
    return std::nullopt;
  }
  return FailedProduct{std::move(*product), static_cast<PurchaseFailureReason>(*reason)};
}
