/*
 * Builds a Product from plugin data: the text and list overloads wrap their input in a
 * PluginRecord and share the third, which FailedProduct also uses on its longer record.
 */
#include "services/purchaser/Product.h"

#include "services/native/PluginRecord.h"

std::optional<Product> Product::Read(std::string_view text) {
  return Read(PluginRecord("product record", text));
}

std::optional<Product> Product::Read(std::span<const std::string> priceData) {
  return Read(PluginRecord("price data", priceData));
}

std::optional<Product> Product::Read(const PluginRecord& record) {
  if (!record.Expect(kFieldCount, kLayout)) {
    return std::nullopt;
  }
  // The two fields that can fail to parse are read before any product is filled in.
  const std::optional<double> price = record.Decimal(4, "localizedPrice");
  if (!price) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> type = record.Enumeration(5, "type", kProductTypeNames);
  if (!type) {
    return std::nullopt;
  }
  Product product;
  // The indexes follow kLayout, not the order of the struct's members.
  product.currencyCode = record.Text(0);
  product.localizedTitle = record.Text(1);
  product.localizedDescription = record.Text(2);
  product.localizedPriceString = record.Text(3);
  product.localizedPrice = *price;
  product.type = static_cast<ProductType>(*type);
  return product;
}
