/*
 * Plays a store from its settings: requests look up the catalogue, and results go out as
 * comma-separated messages. The settings copy is also the working state: purchases add to the
 * owned list, while used codes and reported payments are removed from it. Buy and Restore need an
 * Initialize that found the store available; the other requests answer without it. Their bool says
 * only whether the request started, not how it ended.
 */
#include "desktop/StandInStore.h"

#include <algorithm>
#include <utility>

#include "desktop/PluginMessages.h"
#include "engine/core/Log.h"

namespace plugin {

namespace {

// A text the player typed, fit to travel as one field of a record.
std::string Field(std::string_view text) {
  // A comma left in would shift every later field: "A,B" travels as "AB".
  std::string field(text);
  std::erase(field, ',');
  return field;
}

}  // namespace

StandInStore::StandInStore(PluginSettings::Store settings, PluginMessages& messages)
    : settings_(std::move(settings)), messages_(messages) {}

void StandInStore::Initialize() {
  initialized_ = settings_.available;
  messages_.SendBool("Unity_PurchaseInitializedCallBack", initialized_);
}

bool StandInStore::Buy(std::string_view productId) {
  if (!initialized_) {
    engine::Log::Warning("desktop plugin: a buy before the store is ready starts nothing");
    return false;
  }
  const PluginSettings::Product* product = Find(productId);
  if (product == nullptr) {
    // The record holds no id, so the title carries it. An unknown "gem" is sent as
    // ",gem,,,0,Consumable,ProductUnavailable", with the empty fields keeping their places.
    PluginSettings::Product unknown;
    unknown.id = Field(productId);
    unknown.title = unknown.id;
    unknown.price = "0";
    unknown.type = "Consumable";
    messages_.Send("Unity_PurchaseFailedCallBack", Record(unknown) + ",ProductUnavailable");
    return true;
  }
  switch (settings_.outcome) {
    case PluginSettings::Outcome::Succeed:
      // Buying an owned product again still succeeds but adds no second entry, so Restore reports
      // it once.
      if (product->type != "Consumable" && !Owns(product->id)) {
        settings_.owned.push_back(product->id);
      }
      messages_.Send("Unity_PurchaseSucceededCallBack", Record(*product));
      break;
    case PluginSettings::Outcome::Fail:
      messages_.Send("Unity_PurchaseFailedCallBack", Record(*product) + ",PaymentDeclined");
      break;
    case PluginSettings::Outcome::Cancel:
      messages_.Send("Unity_PurchaseFailedCallBack", Record(*product) + ",UserCancelled");
      break;
  }
  return true;
}

bool StandInStore::Restore(std::string_view productId) {
  if (!initialized_) {
    engine::Log::Warning("desktop plugin: a restore before the store is ready starts nothing");
    return false;
  }
  for (const std::string& owned : settings_.owned) {
    const PluginSettings::Product* product = Find(owned);
    // Owned ids that the catalogue lacks are skipped, and the call returns true even when nothing
    // matched.
    if (product != nullptr && (productId.empty() || productId == owned)) {
      messages_.Send("Unity_PurchaseSucceededCallBack", Record(*product));
    }
  }
  return true;
}

// The price keeps its own separator here, so "6,00" stays as it is, unlike in Record.
std::optional<std::vector<std::string>> StandInStore::Price(std::string_view productId) const {
  const PluginSettings::Product* product = Find(productId);
  if (product == nullptr) {
    return std::nullopt;
  }
  return std::vector<std::string>{product->currency,  product->title, product->description,
                                  product->priceText, product->price, product->type};
}

void StandInStore::Redeem(std::string_view code) {
  const auto found =
      std::find_if(settings_.codes.begin(), settings_.codes.end(),
                   [code](const PluginSettings::Code& entry) { return entry.code == code; });
  if (found == settings_.codes.end()) {
    messages_.Send("Unity_PurchaseConvertCallBack", "false," + Field(code) + ",0,");
    return;
  }
  // Built before the erase, which invalidates `found`. An empty hero name still leaves its comma:
  // "true,gems,200,".
  std::string record =
      "true," + found->productId + "," + std::to_string(found->count) + "," + found->heroName;
  settings_.codes.erase(found);
  messages_.Send("Unity_PurchaseConvertCallBack", record);
}

void StandInStore::CheckPayDetail() {
  for (const std::string& pending : settings_.pendingPayments) {
    if (const PluginSettings::Product* product = Find(pending)) {
      messages_.Send("Unity_PurchasePayDtailSuccededCallback", Record(*product));
    }
  }
  // Clears ids the catalogue lacks too, so a second check sends nothing. These payments are not
  // added to the owned products.
  settings_.pendingPayments.clear();
}

// Returns a pointer into the catalogue, which stays valid because the product list is not changed
// after construction. Of duplicate ids the first wins.
const PluginSettings::Product* StandInStore::Find(std::string_view productId) const {
  for (const PluginSettings::Product& product : settings_.products) {
    if (product.id == productId) {
      return &product;
    }
  }
  return nullptr;
}

std::string StandInStore::Record(const PluginSettings::Product& product) {
  std::string price = product.price;
  // Works on a copy: "6,00" becomes "6.00", since a comma would split the price into two fields.
  std::replace(price.begin(), price.end(), ',', '.');
  std::string record = product.currency;
  // The order matches Price after the currency. The cast gives the list's pointers one type, as
  // `price` is not const.
  for (const std::string* field : {&product.title, &product.description, &product.priceText,
                                   static_cast<const std::string*>(&price), &product.type}) {
    record.append(",").append(*field);
  }
  return record;
}

bool StandInStore::Owns(std::string_view productId) const {
  return std::find(settings_.owned.begin(), settings_.owned.end(), productId) !=
         settings_.owned.end();
}

}  // namespace plugin
