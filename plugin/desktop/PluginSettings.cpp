/*
 * Turns JSON into PluginSettings, or into plain defaults when anything in it is wrong.
 * FromEnvironment leads to Load and Load to Parse, where Read passes each section to its own
 * reader. The readers take members through a Members object, which checks types and ranges and at
 * the end refuses members that were not asked for. They report a fault by throwing, and Parse logs
 * it and drops the half-filled result, so one bad member undoes the whole file.
 */
#include "desktop/PluginSettings.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace plugin {

namespace {

using Json = nlohmann::json;

// A fault in the file, with the member it is in.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The names are matched exactly, case included, and serve both "kind" and "signInKind".
constexpr std::array<std::pair<std::string_view, PluginSettings::PlayerKind>, 5> kKinds{{
    {"adult", PluginSettings::PlayerKind::Adult},
    {"minor", PluginSettings::PlayerKind::Minor},
    {"unverified", PluginSettings::PlayerKind::Unverified},
    {"offline", PluginSettings::PlayerKind::Offline},
    {"again", PluginSettings::PlayerKind::Again},
}};

constexpr std::array<std::pair<std::string_view, PluginSettings::Outcome>, 3> kOutcomes{{
    {"succeed", PluginSettings::Outcome::Succeed},
    {"fail", PluginSettings::Outcome::Fail},
    {"cancel", PluginSettings::Outcome::Cancel},
}};

// The first entry is the type of a product that names none, so the order matters.
constexpr std::array<std::string_view, 3> kProductTypes{"Consumable", "NonConsumable",
                                                        "Subscription"};

// Looks a text up in a name table. A miss lists the choices: kind "child" gives player.kind is
// "child", not one of adult, minor, unverified, offline, again.
template <std::size_t N, class T>
T Named(const std::array<std::pair<std::string_view, T>, N>& names, const std::string& text,
        const std::string& where) {
  for (const auto& [name, value] : names) {
    if (name == text) {
      return value;
    }
  }
  std::string known;
  for (const auto& [name, value] : names) {
    known.append(known.empty() ? "" : ", ").append(name);
  }
  throw Fault(where + " is \"" + text + "\", not one of " + known);
}

// A price as the game reads it from the store's records: an optional sign, digits and at most one
// separator ("." or ","), at least one digit. Exponents, hexadecimal and the words for infinity
// or not-a-number, which a C number reader takes, would reach the game as a record it drops.
bool IsDecimal(std::string_view text) {
  // "-6,00" passes; "1.000,50" fails at its second separator.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
  }
  bool digit = false;
  bool separator = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  // An empty text, a lone sign or a lone separator gets this far without a digit and is refused.
  return digit;
}

// Reads the members of one object, each at most once, and refuses members it does not know, so
// that a misspelt member is named rather than silently left at its default.
class Members {
 public:
  // Keeps a reference to the JSON object, which has to outlive this reader.
  Members(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) {
      throw Fault(where_ + " is not an object");
    }
  }

  // After the last member read: every member of the object was one of them.
  void Done() const {
    for (const auto& [key, value] : object_.items()) {
      if (!Known(key)) {
        throw Fault(Path(key) + " is not a setting");
      }
    }
  }

  const Json* Find(std::string_view key) {
    // The name is noted even when the member is absent, since Done compares the object with every
    // name asked for. A reader must therefore ask for all its members before calling Done. Null
    // means absent, and the Read overloads then leave their target as it was; a JSON null is
    // present and fails their type checks.
    known_.emplace_back(key);
    const auto found = object_.find(key);
    return found != object_.end() ? &*found : nullptr;
  }

  void Read(std::string_view key, bool& out) {
    if (const Json* value = Find(key)) {
      if (!value->is_boolean()) {
        throw Fault(Path(key) + " is not true or false");
      }
      out = value->get<bool>();
    }
  }

  void Read(std::string_view key, double& out, double min, double max) {
    if (const Json* value = Find(key)) {
      // Both bounds are allowed, and whole numbers pass as well as fractions. The type is tested
      // first, because get would throw the library's own error on a text.
      if (!value->is_number() || value->get<double>() < min || value->get<double>() > max) {
        throw Fault(Path(key) + " is not a number from " + Number(min) + " to " + Number(max));
      }
      out = value->get<double>();
    }
  }

  void Read(std::string_view key, int& out, int min, int max) {
    if (const Json* value = Find(key)) {
      // 3.0 is refused, as the library holds it as a floating-point number. The range is compared
      // in 64 bits before narrowing, so 4294967297 is refused instead of wrapping to 1.
      if (!value->is_number_integer() || value->get<std::int64_t>() < min ||
          value->get<std::int64_t>() > max) {
        throw Fault(Path(key) + " is not a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max));
      }
      out = value->get<int>();
    }
  }

  // A text that travels inside a comma-separated record, so it may hold no comma unless the
  // reader of the record can tell it apart.
  void Read(std::string_view key, std::string& out, bool commaAllowed = false) {
    if (const Json* value = Find(key)) {
      if (!value->is_string()) {
        throw Fault(Path(key) + " is not a text");
      }
      out = value->get<std::string>();
      if (!commaAllowed && out.find(',') != std::string::npos) {
        throw Fault(Path(key) + " holds a comma, which would split the record it travels in");
      }
    }
  }

  void Read(std::string_view key, std::vector<std::string>& out) {
    if (const Json* value = Find(key)) {
      if (!value->is_array()) {
        throw Fault(Path(key) + " is not a list of texts");
      }
      // The file's list replaces the earlier one instead of adding to it. Commas are not checked
      // in these texts.
      out.clear();
      for (const Json& item : *value) {
        if (!item.is_string()) {
          throw Fault(Path(key) + " is not a list of texts");
        }
        out.push_back(item.get<std::string>());
      }
    }
  }

  std::string Path(std::string_view key) const { return where_ + "." + std::string(key); }

 private:
  // std::to_string writes six decimals, so 3600 arrives as 3600.000000. Stripping the zeros stops
  // at the point, which keeps the zeros of 3600 itself, and then the point goes too. 0.5 stays
  // 0.5.
  static std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
    return text;
  }

  bool Known(std::string_view key) const {
    for (const std::string& name : known_) {
      if (name == key) {
        return true;
      }
    }
    return false;
  }

  const Json& object_;
  std::string where_;
  std::vector<std::string> known_;
};

void ReadAds(const Json& json, PluginSettings::Ads& ads) {
  // One hour, the upper limit of each duration in this section.
  constexpr double kLongest = 3600.0;
  Members members(json, "ads");
  members.Read("warmupSeconds", ads.warmupSeconds, 0.0, kLongest);
  members.Read("fillRate", ads.fillRate, 0.0, 1.0);
  members.Read("failureRate", ads.failureRate, 0.0, 1.0);
  members.Read("interstitialSeconds", ads.interstitialSeconds, 0.0, kLongest);
  members.Read("rewardedSeconds", ads.rewardedSeconds, 0.0, kLongest);
  members.Done();
}

void ReadPlayer(const Json& json, PluginSettings::Player& player) {
  Members members(json, "player");
  members.Read("signIn", player.signIn);
  if (const Json* kind = members.Find("kind")) {
    if (!kind->is_string()) {
      throw Fault(members.Path("kind") + " is not a text");
    }
    player.kind = Named(kKinds, kind->get<std::string>(), members.Path("kind"));
  }
  // Has to come after the kind and before the age is read: kind "minor" alone gives 15, and with
  // "age": 16 the file's value wins. The other way round the default would overwrite it.
  player.age = PluginSettings::DefaultAge(player.kind);
  members.Read("age", player.age, 0, 150);
  members.Read("accountId", player.accountId);
  members.Read("guest", player.guest);
  if (const Json* kind = members.Find("signInKind")) {
    if (!kind->is_string()) {
      throw Fault(members.Path("signInKind") + " is not a text");
    }
    player.signInKind = Named(kKinds, kind->get<std::string>(), members.Path("signInKind"));
  }
  members.Done();
}

// The path in where, such as store.products[1], opens each message, so a fault names the product
// it is in.
PluginSettings::Product ReadProduct(const Json& json, const std::string& where) {
  PluginSettings::Product product;
  Members members(json, where);
  members.Read("id", product.id);
  members.Read("title", product.title);
  members.Read("description", product.description);
  members.Read("currency", product.currency);
  members.Read("priceText", product.priceText);
  // A decimal comma is the store's own spelling; records carry it as a point.
  members.Read("price", product.price, true);
  // Set before the read, so that a product without a type is a Consumable.
  product.type = std::string(kProductTypes[0]);
  members.Read("type", product.type);
  // Comes before the checks on the values, so a misspelt "id" is reported as an unknown member and
  // not as a missing id.
  members.Done();
  if (product.id.empty()) {
    throw Fault(where + " has no id");
  }
  bool knownType = false;
  for (std::string_view type : kProductTypes) {
    knownType = knownType || type == product.type;
  }
  if (!knownType) {
    throw Fault(members.Path("type") + " is \"" + product.type +
                "\", not Consumable, NonConsumable or Subscription");
  }
  // Checked by hand, because Read accepts any text here, with or without a comma.
  if (!IsDecimal(product.price)) {
    throw Fault(members.Path("price") + " is not a decimal number");
  }
  return product;
}

void ReadStore(const Json& json, PluginSettings::Store& store) {
  Members members(json, "store");
  members.Read("available", store.available);
  if (const Json* outcome = members.Find("outcome")) {
    if (!outcome->is_string()) {
      throw Fault(members.Path("outcome") + " is not a text");
    }
    store.outcome = Named(kOutcomes, outcome->get<std::string>(), members.Path("outcome"));
  }
  members.Read("owned", store.owned);
  members.Read("pendingPayments", store.pendingPayments);
  if (const Json* products = members.Find("products")) {
    if (!products->is_array()) {
      throw Fault(members.Path("products") + " is not a list");
    }
    // Products in the file replace the earlier ones, with no merging. An empty list leaves a store
    // without products, while an absent member keeps the list as it was.
    store.products.clear();
    for (std::size_t i = 0; i < products->size(); ++i) {
      store.products.push_back(
          ReadProduct((*products)[i], members.Path("products") + "[" + std::to_string(i) + "]"));
    }
  }
  if (const Json* codes = members.Find("codes")) {
    if (!codes->is_object()) {
      throw Fault(members.Path("codes") + " is not an object");
    }
    store.codes.clear();
    // The member names are the codes themselves, so they cannot be checked against known names as
    // other members are.
    for (const auto& [code, entry] : codes->items()) {
      PluginSettings::Code redeem;
      redeem.code = code;
      const std::string where = members.Path("codes") + "." + code;
      // A code is a key and does not pass through Read, so the comma rule is applied here.
      if (code.empty() || code.find(',') != std::string::npos) {
        throw Fault(where + ": a code is a non-empty text without commas");
      }
      Members fields(entry, where);
      fields.Read("productId", redeem.productId);
      // The upper limit fits a 32-bit int.
      fields.Read("count", redeem.count, 0, 1000000000);
      fields.Read("heroName", redeem.heroName);
      fields.Done();
      store.codes.push_back(std::move(redeem));
    }
  }
  members.Done();
}

// Starts from the defaults, and a section missing from the file keeps them. The nested readers
// call Done for their own members; the Done here covers only the top level.
PluginSettings Read(const Json& json) {
  PluginSettings settings;
  Members members(json, "settings");
  if (const Json* ads = members.Find("ads")) {
    ReadAds(*ads, settings.ads);
  }
  if (const Json* player = members.Find("player")) {
    ReadPlayer(*player, settings.player);
  }
  if (const Json* store = members.Find("store")) {
    ReadStore(*store, settings.store);
  }
  members.Read("exitHandled", settings.exitHandled);
  members.Read("debugLog", settings.debugLog);
  members.Read("malformedMessages", settings.malformedMessages);
  members.Done();
  return settings;
}

}  // namespace

// The age a player gets when the file names none.
int PluginSettings::DefaultAge(PlayerKind kind) noexcept {
  switch (kind) {
    case PlayerKind::Adult:
      return 30;
    case PlayerKind::Minor:
      return 15;
    case PlayerKind::Unverified:
    case PlayerKind::Offline:
    case PlayerKind::Again:
      return 0;
  }
  // Reached only by a value outside the enum.
  return 0;
}

// The entries are positional: id, title, description, currency, shown price, decimal price, type.
// They do not pass through ReadProduct, so a new entry has to keep to its rules by hand: a known
// type, a plain decimal price and no commas in the other texts.
PluginSettings::Store PluginSettings::DefaultStore() {
  Store store;
  store.products = {
      {"pencils.coins.small", "Bag of coins", "200 coins", "CNY", "¥6.00", "6.00", "Consumable"},
      {"pencils.coins.large", "Chest of coins", "1200 coins", "CNY", "¥30.00", "30.00",
       "Consumable"},
      {"pencils.noads", "No more ads", "Removes banners and interstitials", "CNY", "¥18.00",
       "18.00", "NonConsumable"},
  };
  // The code's product id names an entry in the list above; 200 is the count and the last text the
  // hero name.
  store.codes = {{"PENCILS2027", "pencils.coins.small", 200, "Carver"}};
  return store;
}

// The origin only names the source in the log. Faults and the JSON library's exceptions are caught
// here and do not reach the caller.
PluginSettings PluginSettings::Parse(std::string_view text, std::string_view origin) {
  try {
    return Read(Json::parse(text));
  } catch (const Json::exception& error) {
    engine::Log::Error("plugin settings " + std::string(origin) + " are not valid JSON (" +
                       error.what() + "); the plugin runs with its defaults");
  } catch (const Fault& fault) {
    engine::Log::Error("plugin settings " + std::string(origin) + ": " + fault.what() +
                       "; the plugin runs with its defaults");
  }
  return PluginSettings{};
}

// A file that cannot be read is logged and gives the defaults, so a caller cannot tell that case
// from a file that sets nothing except by the log.
PluginSettings PluginSettings::Load(const std::filesystem::path& path) {
  // Only a regular file is read, so a pipe or a folder at the path cannot hold the start up.
  const std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(path);
  if (!bytes) {
    engine::Log::Error("plugin settings " + path.string() +
                       " cannot be read; the plugin runs with its defaults");
    return PluginSettings{};
  }
  // Parse takes views of these two temporaries, which live until the call returns.
  return Parse(std::string(bytes->begin(), bytes->end()), path.string());
}

PluginSettings PluginSettings::FromEnvironment() {
  const char* path = std::getenv(kEnvironmentVariable);
  // An unset and an empty variable both mean the defaults, and nothing is logged. A path that is
  // set but unreadable is logged by Load.
  if (path == nullptr || *path == '\0') {
    return PluginSettings{};
  }
  return Load(path);
}

}  // namespace plugin
