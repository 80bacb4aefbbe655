#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/PluginSettings.h"

namespace plugin {

class PluginMessages;

// The store of the desktop stand-in: the catalogue of its settings with their localized prices.
// Once initialised ("Unity_PurchaseInitializedCallBack", false when the settings make the store
// unavailable) a buy starts and ends as the settings say:
// - succeed: "Unity_PurchaseSucceededCallBack" with the product record; a product that is not
//   consumable is owned from then on;
// - fail / cancel: "Unity_PurchaseFailedCallBack" with the product record and PaymentDeclined /
//   UserCancelled; an id the catalogue lacks fails with ProductUnavailable.
// Product record: currency, title, description, price as shown, price as a decimal, type.
// A restore reports each owned product again as a success. A redeem code is good once:
// "Unity_PurchaseConvertCallBack" with "true,product,count,hero", or "false,code,0," for a code
// unknown or used. Checking payment details reports the settings' pending payments once.
class StandInStore {
 public:
  StandInStore(PluginSettings::Store settings, PluginMessages& messages);

  void Initialize();
  // False when the store is not ready: nothing starts.
  bool Buy(std::string_view productId);
  // Restores the owned product of that id, or every owned product for an empty id.
  bool Restore(std::string_view productId);
  // The six fields of the product record, or none for an id the catalogue lacks.
  std::optional<std::vector<std::string>> Price(std::string_view productId) const;
  void Redeem(std::string_view code);
  void CheckPayDetail();

 private:
  const PluginSettings::Product* Find(std::string_view productId) const;
  static std::string Record(const PluginSettings::Product& product);
  bool Owns(std::string_view productId) const;

  PluginSettings::Store settings_;
  PluginMessages& messages_;
  bool initialized_ = false;
};

}  // namespace plugin
