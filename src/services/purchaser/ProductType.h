#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A record may carry a number that names none of these; it is kept as it came.
enum class ProductType : std::int32_t {
  Consumable = 0,
  NonConsumable = 1,
  Subscription = 2,
};

// The values' names, by number.
inline constexpr std::array<std::string_view, 3> kProductTypeNames = {"Consumable", "NonConsumable",
                                                                      "Subscription"};
