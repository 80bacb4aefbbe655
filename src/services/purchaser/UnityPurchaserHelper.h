#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The purchase service's calls into the publisher's plugin, one per plugin method. Bridge
// failures reach the caller.
class UnityPurchaserHelper {
 public:
  using StartedCallback = std::function<void(bool)>;

  UnityPurchaserHelper() = delete;

  // Writes "----------Unity_PurchaserInitialized() == Android" through TavroLogger::Log first.
  static void Unity_PurchaserInitialized();
  // The plugin's answer, whether the request started, goes to the callback (skipped when empty).
  static void Unity_PurchaserBuyId(std::string_view productId,
                                   const StartedCallback& startedCallback);
  static void Unity_PurchaserRestore(std::string_view productId,
                                     const StartedCallback& startedCallback);
  // The plugin's six price strings (product-record order), or nullopt for its null.
  static std::optional<std::vector<std::string>> Unity_PurchaserPrice(std::string_view productId);
  static void Unity_PurchaserConvertCode(std::string_view convertCodeId);
  static void Unity_CheckPayDetail();
};
