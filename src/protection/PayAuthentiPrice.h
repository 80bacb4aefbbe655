#pragma once

#include <cstdint>
#include <string>

// One account's spending this month, in whole currency units.
struct PayAuthentiPrice {
  std::string openId;
  std::int32_t price = 0;

  bool operator==(const PayAuthentiPrice&) const = default;
};
