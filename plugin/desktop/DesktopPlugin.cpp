/*
 * Answers the game's Java calls by method name. Install builds a table from each name to a lambda
 * that checks the argument types, finds the installed plugin and runs a handler, which turns to
 * the plugin's ads, store or social part, writes a log line or does nothing. One shared pointer in
 * a function-local static owns the plugin, and the table entries hold weak pointers to it, so a
 * call through an old entry fails once Uninstall has run. Answers that come later go out through
 * the plugin's messages, not as return values.
 */
#include "desktop/DesktopPlugin.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeInProcess.h"

namespace plugin {

namespace {

using Value = engine::JavaBridge::Value;
using Args = std::span<const Value>;

// The parameter types a form can name, each matched by Is to one alternative of the bridge's
// Value.
enum class Arg : std::uint8_t { String, Int, Long, Bool };
using Form = std::vector<Arg>;

// The match is exact and nothing is widened: a 32-bit number does not pass for Long, so a caller
// has to hand over the type the form names.
bool Is(const Value& value, Arg arg) {
  switch (arg) {
    case Arg::String:
      return std::holds_alternative<std::string>(value);
    case Arg::Int:
      return std::holds_alternative<std::int32_t>(value);
    case Arg::Long:
      return std::holds_alternative<std::int64_t>(value);
    case Arg::Bool:
      return std::holds_alternative<bool>(value);
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return false;
}

// The size is compared first because std::equal reads as many arguments as the form has entries
// and would run past the end of a shorter list. An empty form fits only a call without arguments.
bool Fits(Args args, const Form& form) {
  return args.size() == form.size() &&
         std::equal(form.begin(), form.end(), args.begin(),
                    [](Arg arg, const Value& value) { return Is(value, arg); });
}

// Checks neither the index nor the type itself beyond std::get, which throws on another
// alternative. Handlers call it only after a form with a String at that index has matched.
const std::string& Text(Args args, std::size_t index) {
  return std::get<std::string>(args[index]);
}

// The arguments as the log shows a call.
std::string Describe(Args args) {
  // Joins the arguments with commas, so "start" and true become "start", true. An empty string
  // still adds its two quotes, so the next argument gets its separator.
  std::string text;
  for (const Value& value : args) {
    text.append(text.empty() ? "" : ", ");
    if (const auto* string = std::get_if<std::string>(&value)) {
      text.append("\"").append(*string).append("\"");
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      text.append(*flag ? "true" : "false");
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
      text.append(std::to_string(*number));
    } else if (const auto* wide = std::get_if<std::int64_t>(&value)) {
      text.append(std::to_string(*wide));
    }
  }
  return text;
}

// One static method: the argument lists its overloads take (as Java resolves them; anything
// else is no such method), spelt for the error, and what it does with arguments that fit.
struct Method {
  // Both views, this and takes, point at string literals, which last as long as the program. A
  // view of a temporary string would dangle once the table is built.
  std::string_view name;
  // A call is accepted when one of these fits. A method without parameters needs one empty form,
  // written {{}}, because an empty list of forms would refuse every call.
  std::vector<Form> forms;
  std::string_view takes;
  std::function<Value(DesktopPlugin& plugin, Args args)> handler;
};

// One-letter names keep the forms in Methods short enough to read as Java signatures: {{S}, {S,
// I}} is (String) or (String, int).
constexpr Arg S = Arg::String;
constexpr Arg I = Arg::Int;
constexpr Arg L = Arg::Long;
constexpr Arg B = Arg::Bool;

// Wraps an action without parameters or result; the caller gets a default Value back. The lambda
// owns the action, so it outlives this call.
Method None(std::string_view name, std::function<void(DesktopPlugin&)> action) {
  return {name, {{}}, "no arguments", [action = std::move(action)](DesktopPlugin& plugin, Args) {
            action(plugin);
            return Value();
          }};
}

// Like None, but the action's bool goes straight back to the caller as the method's result.
Method Answer(std::string_view name, std::function<bool(DesktopPlugin&)> answer) {
  return {name, {{}}, "no arguments", [answer = std::move(answer)](DesktopPlugin& plugin, Args) {
            return Value(answer(plugin));
          }};
}

// Takes exactly one String, so the handler may read argument 0 without looking again. The action
// makes the Value itself, as some of these methods return a result and others do not.
Method OneText(std::string_view name,
               std::function<Value(DesktopPlugin&, const std::string&)> action) {
  return {name, {{S}}, "(String)", [action = std::move(action)](DesktopPlugin& plugin, Args args) {
            return action(plugin, Text(args, 0));
          }};
}

// Analytics go nowhere on the desktop; the log shows what the game reported.
Method Analytics(std::string_view name, std::vector<Form> forms, std::string_view takes) {
  return {name, std::move(forms), takes, [name](DesktopPlugin&, Args args) {
            // A call with "start" and true is logged as its method name followed by ("start",
            // true).
            engine::Log::Info("desktop plugin: " + std::string(name) + "(" + Describe(args) + ")");
            return Value();
          }};
}

// The phrase is followed by "are not shown", so it has to be a plural.
Method Unshown(std::string_view name, std::string_view what) {
  return None(name, [what](DesktopPlugin&) {
    engine::Log::Info("desktop plugin: " + std::string(what) + " are not shown on the desktop");
  });
}

// Achievements and leaderboards answer whether the player is signed in.
Method SignedIn(std::string_view name, std::vector<Form> forms, std::string_view takes) {
  // The arguments are checked for type and then ignored: unlocking an achievement or reporting a
  // score stores nothing, and the result depends on the sign-in state alone.
  return {name, std::move(forms), takes,
          [](DesktopPlugin& plugin, Args) { return Value(plugin.social().signedIn()); }};
}

// The names are the keys the methods are registered under, so their odd spellings have to stay: a
// corrected one would no longer answer the name the game calls.
std::vector<Method> Methods() {
  return {
      None("Android_InitializeAds", [](DesktopPlugin& p) { p.ads().Initialize(); }),
      None("Android_ShowBannerAds", [](DesktopPlugin& p) { p.ads().ShowBanner(); }),
      None("Android_CloseBannerAds", [](DesktopPlugin& p) { p.ads().CloseBanner(); }),
      None("Android_ShowInterstitialAds", [](DesktopPlugin& p) { p.ads().ShowInterstitial(); }),
      None("Android_ShowRewardVideoAds", [](DesktopPlugin& p) { p.ads().ShowRewarded(); }),
      Unshown("Android_ShowNativeAds", "native ads"),
      None("Android_CloseNativeAds", [](DesktopPlugin&) {}),
      Unshown("Android_ShowPromoWindowAds", "promotion windows"),
      None("Android_ClosePromoWindowAds", [](DesktopPlugin&) {}),
      Unshown("Android_ShowTestSuitAds", "the ad network's test screens"),
      Answer("Android_InterstitialAdAvilable",
             [](DesktopPlugin& p) { return p.ads().InterstitialAvailable(); }),
      Answer("Android_RewardVideoIsAvailable",
             [](DesktopPlugin& p) { return p.ads().RewardedAvailable(); }),

      Analytics("Android_AnalyticeInitializeFlurry", {{S}}, "(String key)"),
      Analytics("Android_AnalyticeInitializeAppflyer", {{S, S}}, "(String devKey, String appId)"),
      Analytics("Android_AnalyticeInitializTalkingData", {{S, S}},
                "(String appId, String channelId)"),
      Analytics("Android_AnalyticeFlurryEvent", {{S}, {S, S}, {S, B}, {S, S, B}},
                "(String id[, String parameters][, boolean timed])"),
      Analytics("Android_AnalyticFlurryEndEventTimed", {{S}, {S, S}},
                "(String id[, String parameters])"),
      Analytics("Android_AnalyticAppFlyerEvent", {{S, S}}, "(String name, String parameters)"),
      Analytics("Android_AnalyticTalkingDataEvent", {{S}, {S, S}, {S, S, S}},
                "(String id[, String label[, String parameters]])"),

      None("Android_PurchasrInitalizd", [](DesktopPlugin& p) { p.store().Initialize(); }),
      None("Android_CheckPayDetail", [](DesktopPlugin& p) { p.store().CheckPayDetail(); }),
      OneText("Android_PurchaserBuyId",
              [](DesktopPlugin& p, const std::string& id) { return Value(p.store().Buy(id)); }),
      OneText("Android_PurchaserRestore",
              [](DesktopPlugin& p, const std::string& id) { return Value(p.store().Restore(id)); }),
      OneText("Android_PurchaserPrice",
              [](DesktopPlugin& p, const std::string& id) {
                // Without fields the caller gets a default Value, the same as from a method
                // without a result.
                auto fields = p.store().Price(id);
                return fields ? Value(std::move(*fields)) : Value();
              }),
      OneText("Android_PurchaserConvertCode",
              [](DesktopPlugin& p, const std::string& code) {
                p.store().Redeem(code);
                return Value();
              }),

      None("Android_SocialNetworkingInitalizd", [](DesktopPlugin&) {}),
      SignedIn("Android_SocialNetworkingAuthenticated", {{}}, "no arguments"),
      OneText("Android_SocialNetworkingSignIn",
              [](DesktopPlugin& p, const std::string& tag) {
                p.social().SignIn(tag);
                return Value();
              }),
      OneText("Android_SocialNetworkingSignOut",
              [](DesktopPlugin& p, const std::string& tag) {
                p.social().SignOut(tag);
                return Value();
              }),
      OneText("Android_Authenticated",
              [](DesktopPlugin& p, const std::string& tag) {
                p.social().Authenticate(tag);
                return Value();
              }),
      SignedIn("Android_ShowSocialNetworkingAchievements", {{}}, "no arguments"),
      SignedIn("Android_SocialNetworkingUnlockAchievements", {{S}, {S, I}},
               "(String id[, int steps])"),
      SignedIn("Android_ShowSocialNetworkingLeaderboard", {{}, {S}}, "([String id])"),
      SignedIn("Android_SocialNetworkingReportLeaderboard", {{S, L}, {S, L, S}},
               "(String id, long score[, String metadata])"),

      Answer("Android_ExitGame", [](DesktopPlugin& p) { return p.Exit(); }),
      OneText("Android_PermissionsAllow",
              [](DesktopPlugin& p, const std::string& allowed) {
                p.PermissionsAllow(allowed);
                return Value();
              }),
  };
}

// The pointer is created on first use, so it depends on no other file's static initialisation. It
// is returned by reference because Install and Uninstall replace what it holds.
std::shared_ptr<DesktopPlugin>& Installed() {
  static std::shared_ptr<DesktopPlugin> installed;
  return installed;
}

}  // namespace

// The settings come by value, so passing the installed plugin's own settings() works: the copy is
// made before Uninstall drops that plugin. The new plugin has to exist before the table is filled,
// as each entry takes a weak pointer to it. The returned reference lasts until the next Install or
// Uninstall.
DesktopPlugin& DesktopPlugin::Install(PluginSettings settings) {
  Uninstall();
  Installed() = std::make_shared<DesktopPlugin>(std::move(settings));
  engine::JavaBridgeInProcess::Methods table;
  // Taken by non-const reference so that each Method can be moved into its lambda; the temporary
  // list lives until the loop ends.
  for (Method& method : Methods()) {
    std::string name(method.name);
    // A handle the game found before a reinstall reaches no plugin rather than a gone one.
    table.emplace(std::move(name),
                  [plugin = std::weak_ptr<DesktopPlugin>(Installed()),
                   method = std::move(method)](Args args) -> Value {
                    // Picks by count and type, as overloads do: a score sent as Int fits neither
                    // {S, L} nor {S, L, S} and throws. A refused call stops here, so it does not
                    // count as the first call for Called.
                    if (std::none_of(method.forms.begin(), method.forms.end(),
                                     [args](const Form& form) { return Fits(args, form); })) {
                      throw engine::JavaBridge::Error("no such method: it takes " +
                                                      std::string(method.takes));
                    }
                    // The locked pointer keeps the plugin alive until the handler returns, even if
                    // the plugin is uninstalled during the call.
                    const std::shared_ptr<DesktopPlugin> live = plugin.lock();
                    if (live == nullptr) {
                      throw engine::JavaBridge::Error("the desktop plugin was uninstalled");
                    }
                    // Runs before the handler, so the log switch is posted ahead of any message
                    // the handler sends.
                    live->Called();
                    return method.handler(*live, args);
                  });
  }
  engine::JavaBridge::inProcess().Register(kClassName, std::move(table));
  return *Installed();
}

DesktopPlugin& DesktopPlugin::InstallFromEnvironment() {
  return Install(PluginSettings::FromEnvironment());
}

DesktopPlugin& DesktopPlugin::InstallFromFile(const std::filesystem::path& path) {
  return Install(PluginSettings::Load(path));
}

// Install calls this even when nothing is installed, so the plugin pointer may be null here.
// Unregistering comes first, so the class is already gone while the ads are taken down.
void DesktopPlugin::Uninstall() {
  engine::JavaBridge::inProcess().Unregister(kClassName);
  // The placeholders live in the scene, so they go now, while it surely does; a plugin merely
  // destroyed (at exit) leaves the scene alone.
  if (Installed() != nullptr) {
    Installed()->ads_.TakeDown();
  }
  // Drops the static's ownership. The weak pointers in old table entries expire with the last
  // owner, which may be a call still running.
  Installed().reset();
}

// Members are built in the order the header declares them, not the order written here. settings_
// and messages_ have to stay declared first, because the others are built from them, and the
// parameter is already moved from by then.
DesktopPlugin::DesktopPlugin(PluginSettings settings)
    : settings_(std::move(settings)),
      messages_(settings_.malformedMessages),
      ads_(settings_.ads, messages_),
      social_(settings_.player, messages_),
      store_(settings_.store, messages_) {}

// The flag is set whether or not the debug log is asked for, and before the message goes out, so
// the switch is sent at most once for each installed plugin.
void DesktopPlugin::Called() {
  if (called_) {
    return;
  }
  called_ = true;
  if (settings_.debugLog) {
    messages_.SendBool("Unity_SetDebugCallBack", true);
  }
}

// The setting is both the switch and the answer: when it is off, nothing is logged or quit and the
// caller gets false.
bool DesktopPlugin::Exit() {
  if (settings_.exitHandled) {
    engine::Log::Info("desktop plugin: leaving the game");
    engine::App::Quit();
  }
  return settings_.exitHandled;
}

// The comparison is case-sensitive: "True" is answered with the message text "true", while "true"
// itself is logged as an error and gets no answer.
void DesktopPlugin::PermissionsAllow(std::string_view allowed) {
  if (allowed != "True" && allowed != "False") {
    engine::Log::Error("desktop plugin: a permission answer is \"True\" or \"False\", not \"" +
                       std::string(allowed) + "\"");
    return;
  }
  messages_.SendBool("Unity_PermissionsRequestCallback", allowed == "True");
}

}  // namespace plugin
