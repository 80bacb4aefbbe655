#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/purchaser/ProductType.h"

class PluginRecord;

// A store product as the plugin describes it.
struct Product {
  // The price as the store shows it, currency sign included.
  std::string localizedPriceString;
  std::string localizedTitle;
  std::string localizedDescription;
  std::string currencyCode;
  // The price as a number, for comparing and sorting; what the player is shown is
  // localizedPriceString.
  double localizedPrice = 0.0;
  ProductType type = ProductType::Consumable;

  // The product record of "Unity_PurchaseSucceededCallBack" and
  // "Unity_PurchasePayDtailSuccededCallback": currencyCode,localizedTitle,localizedDescription,
  // localizedPriceString,localizedPrice,type, where the price is a decimal number and the type the
  // name or the number of a ProductType value; later fields are ignored (field rules in
  // PluginRecord). Nullopt, after an error line, when a field is missing or unreadable.
  static std::optional<Product> Read(std::string_view text);
  // The same six fields as the strings of "Android_PurchaserPrice", one field each: the price
  // string may then hold a decimal comma.
  static std::optional<Product> Read(std::span<const std::string> priceData);
  // The six fields at the start of any record that begins with a product.
  static std::optional<Product> Read(const PluginRecord& record);

  // The wire layout, for error lines.
  static constexpr std::string_view kLayout =
      "currencyCode,localizedTitle,localizedDescription,localizedPriceString,localizedPrice,type";
  static constexpr std::size_t kFieldCount = 6;

  bool operator==(const Product&) const = default;
};
