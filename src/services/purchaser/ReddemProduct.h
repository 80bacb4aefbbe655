#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The result of redeeming a code.
struct ReddemProduct {
  bool reddemSuccessful = false;
  std::string reddemId;
  std::int32_t reddemCount = 0;
  std::string reddemHeroName;

  // The record of "Unity_PurchaseConvertCallBack": reddemSuccessful,reddemId,reddemCount,
  // reddemHeroName, where the first is a boolean text and the count a decimal integer; later
  // fields are ignored (field rules in PluginRecord). Nullopt, after an error line, when a field
  // is missing or unreadable.
  static std::optional<ReddemProduct> Read(std::string_view text);

  bool operator==(const ReddemProduct&) const = default;
};
