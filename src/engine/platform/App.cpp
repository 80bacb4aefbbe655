/*
 * Connects the game to the desktop it runs on: a quit flag, opening web links, the user's language
 * and whether a network is there. OpenURL checks the address first and then gives an argument
 * vector to the launcher set through SetLauncher, or to SpawnDetached when none is set. The
 * language comes from the locale variables by way of LanguageFromLocale. The quit flag is atomic
 * and the launcher is guarded by a mutex, as they are state shared between calls.
 */
#include "engine/platform/App.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

// POSIX leaves this declaration to the program; through it the child gets our environment.
extern char** environ;

namespace engine {

namespace {

std::atomic<bool> quitFlag{false};
std::mutex launcherMutex;
App::Launcher customLauncher;

bool SpawnDetached(const std::vector<std::string>& argv) {
  // The pointers borrow the strings in argv, which must stay alive and unchanged until the spawn
  // returns.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  pid_t pid = 0;
  // The p form searches PATH, and the call returns its error number instead of setting errno.
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    return false;
  }
  // The opener may outlive this call by seconds; reaping it elsewhere keeps it from lingering
  // as a zombie without making the caller wait.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The scheme as written before the first ':', lower-cased; empty when the text has none.
std::string SchemeOf(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return {};
  }
  const std::string_view scheme = url.substr(0, colon);
  const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
  return valid ? Lower(scheme) : std::string();
}

// A URL never holds raw spaces or control characters; text that does is not a link we made.
bool HasUnsafeCharacters(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

}  // namespace

void App::Quit() {
  quitFlag = true;
}

bool App::quitRequested() {
  return quitFlag;
}

void App::ClearQuitRequest() {
  quitFlag = false;
}

bool App::OpenURL(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "market") {
    Log::Info("App: no app store on the desktop; not opening {}", url);
    return false;
  }
  const bool web = scheme == "http" || scheme == "https";
  // The web test comes first, so the scheme is non-empty here and size + 1 steps past its colon.
  // Searching with rfind at position 0 asks whether the rest starts with "//", which refuses
  // "https:example".
  if (!web || HasUnsafeCharacters(url) || url.substr(scheme.size() + 1).rfind("//", 0) != 0) {
    Log::Warning("App: refusing to open \"{}\": only http and https addresses are opened", url);
    return false;
  }
  const std::vector<std::string> argv = {"xdg-open", std::string(url)};
  Launcher launcher;
  {
    // The launcher is copied under the lock and called outside it, so a slow one blocks nobody and
    // one that calls SetLauncher does not deadlock.
    std::lock_guard lock(launcherMutex);
    launcher = customLauncher;
  }
  const bool started = launcher ? launcher(argv) : SpawnDetached(argv);
  if (!started) {
    Log::Error("App: cannot start xdg-open for {}", url);
  }
  return started;
}

App::Launcher App::SetLauncher(Launcher launcher) {
  std::lock_guard lock(launcherMutex);
  // Handing back the previous launcher lets the caller restore it later.
  return std::exchange(customLauncher, std::move(launcher));
}

std::string_view App::identifier() {
  return PENCILS_APP_ID;
}

SystemLanguage App::systemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to an empty string counts as unset. The first non-empty one decides, even
    // when its language maps to Unknown.
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
      return LanguageFromLocale(value);
    }
  }
  return SystemLanguage::Unknown;
}

SystemLanguage App::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant-TW" is accepted too.
  const std::string lower = Lower(locale.substr(0, locale.find_first_of(".@")));
  const std::string_view name = lower;
  const std::string_view language = name.substr(0, name.find_first_of("_-"));
  // "zh-Hant-TW" gives the language "zh" and the rest "hant-tw", which is traditional;
  // "zh_CN.UTF-8" gives the rest "cn" and falls to simplified.
  const std::string_view rest =
      language.size() < name.size() ? name.substr(language.size() + 1) : std::string_view();
  if (language == "zh") {
    if (rest.empty()) {
      return SystemLanguage::Chinese;
    }
    const bool traditional = rest.starts_with("hant") || rest.starts_with("tw") ||
                             rest.starts_with("hk") || rest.starts_with("mo");
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  // The length is written out, so a new row does not compile until it is raised.
  static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 13> kLanguages = {{
      {"en", SystemLanguage::English},
      {"ru", SystemLanguage::Russian},
      {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
      {"de", SystemLanguage::German},
      {"fr", SystemLanguage::French},
      {"es", SystemLanguage::Spanish},
      {"pt", SystemLanguage::Portuguese},
      {"it", SystemLanguage::Italian},
      {"tr", SystemLanguage::Turkish},
      {"uk", SystemLanguage::Ukrainian},
      // The portable "C" locale is what an unconfigured system runs in; its messages are English.
      {"c", SystemLanguage::English},
      {"posix", SystemLanguage::English},
  }};
  for (const auto& [code, value] : kLanguages) {
    if (language == code) {
      return value;
    }
  }
  return SystemLanguage::Unknown;
}

NetworkReachability App::internetReachability() {
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0) {
    return NetworkReachability::NotReachable;
  }
  bool reachable = false;
  for (const ifaddrs* entry = interfaces; entry != nullptr && !reachable; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    // getifaddrs may list an interface with a null address, so the pointer is tested before its
    // family is read.
    const bool hasAddress = entry->ifa_addr != nullptr && (entry->ifa_addr->sa_family == AF_INET ||
                                                           entry->ifa_addr->sa_family == AF_INET6);
    // Loopback is normally up and running even on a machine with no network, so it must not count.
    reachable = hasAddress && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                (flags & IFF_LOOPBACK) == 0;
  }
  ::freeifaddrs(interfaces);
  // A desktop has no carrier network; any live interface counts as the local network.
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                   : NetworkReachability::NotReachable;
}

}  // namespace engine
