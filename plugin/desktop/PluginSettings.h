#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plugin {

// How the desktop stand-in behaves: what its ads, its sign-in and its store answer. The defaults
// let a fresh player play: an adult, verified and signed in, ads that fill, a store that sells.
//
// The file form is one JSON object (example-settings.json beside this file has every member);
// every member is optional and keeps its default when absent:
//
//   {
//     "ads": {"warmupSeconds": 2, "fillRate": 1, "failureRate": 0,
//             "interstitialSeconds": 3, "rewardedSeconds": 5},
//     "player": {"signIn": true, "kind": "adult", "age": 30, "accountId": "desktop-player",
//                "guest": false, "signInKind": "adult"},
//     "store": {"available": true, "outcome": "succeed", "owned": [], "pendingPayments": [],
//               "products": [{"id": "...", "title": "...", "description": "...",
//                             "currency": "CNY", "priceText": "¥6.00", "price": "6.00",
//                             "type": "Consumable"}],
//               "codes": {"CODE": {"productId": "...", "count": 200, "heroName": ""}}},
//     "exitHandled": false, "debugLog": false, "malformedMessages": false
//   }
//
// "kind" is adult, minor, unverified, offline or again; "age" defaults by kind. A "guest" is
// signed in by the game's silent start-up sign-in (tag "NONE") whatever "signIn" says, but the
// plugin does not count a guest as authenticated, so an unverified guest whose allowance runs out
// is asked to sign in; "signIn" then decides whether that sign-in succeeds. After a sign-in the
// player asked for, and when asked to authenticate again, the player is "signInKind" (default:
// "kind"; its age is "age" when the kind is the same, otherwise the kind's default). "outcome" is
// succeed, fail or cancel. A product's "price" is the decimal text the store reports: an optional
// sign, digits and at most one separator, either "." or "," (records carry a decimal comma as a
// point); "priceText" is what it shows. Other texts travel inside comma-separated records and may
// not hold a comma.
struct PluginSettings {
  struct Ads {
    double warmupSeconds = 2.0;
    // Chance that a load brings an ad; a load that brings none is retried a warm-up later.
    double fillRate = 1.0;
    // Chance that a loaded ad fails to show.
    double failureRate = 0.0;
    double interstitialSeconds = 3.0;
    double rewardedSeconds = 5.0;
  };

  enum class PlayerKind : std::uint8_t { Adult, Minor, Unverified, Offline, Again };

  struct Player {
    bool signIn = true;
    PlayerKind kind = PlayerKind::Adult;
    int age = 30;
    std::string accountId = "desktop-player";
    bool guest = false;
    // Empty: the player stays `kind`.
    std::optional<PlayerKind> signInKind;
  };

  enum class Outcome : std::uint8_t { Succeed, Fail, Cancel };

  struct Product {
    std::string id;
    std::string title;
    std::string description;
    std::string currency;
    std::string priceText;
    std::string price;
    // A product type by name: Consumable, NonConsumable or Subscription.
    std::string type;
  };

  struct Code {
    std::string code;
    std::string productId;
    int count = 0;
    std::string heroName;
  };

  struct Store {
    bool available = true;
    Outcome outcome = Outcome::Succeed;
    std::vector<Product> products;
    std::vector<Code> codes;
    // Products bought before this run, which a restore brings back.
    std::vector<std::string> owned;
    // Payments the store completed while the game was away, reported on the next check.
    std::vector<std::string> pendingPayments;
  };

  Ads ads;
  Player player;
  Store store = DefaultStore();
  // The plugin leaves the game itself instead of letting it show its own quit dialog.
  bool exitHandled = false;
  // Switches the game's service log on at the first call.
  bool debugLog = false;
  // Every message the plugin sends is replaced by an unreadable one, to play the game's handling
  // of garbage.
  bool malformedMessages = false;

  // The age a kind of player has unless the settings give one.
  static int DefaultAge(PlayerKind kind) noexcept;
  static Store DefaultStore();

  // Settings from JSON text; on any fault a log line naming `origin` and the fault, and the
  // defaults.
  static PluginSettings Parse(std::string_view text, std::string_view origin);
  // Settings from a file; a file that cannot be read gives a log line and the defaults.
  static PluginSettings Load(const std::filesystem::path& path);
  // The environment variable naming the settings file.
  static constexpr const char* kEnvironmentVariable = "PENCILS_PLUGIN_SETTINGS";
  // The file the environment variable names, or the defaults when it names none.
  static PluginSettings FromEnvironment();
};

}  // namespace plugin
