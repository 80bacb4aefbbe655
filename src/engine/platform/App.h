#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The device's languages as far as the game tells them apart, by their English names.
enum class SystemLanguage {
  Unknown,
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Russian,
  Japanese,
  Korean,
  German,
  French,
  Spanish,
  Portuguese,
  Italian,
  Turkish,
  Ukrainian,
};

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// The application as the operating system sees it: quitting, handing links to the system,
// its identity and the device's language and network.
class App {
 public:
  // Starts a program with the given argument vector (argv[0] is the program, looked up in PATH)
  // without a shell and without waiting for it; false when it could not be started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // Asks the main loop to end after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();

  // Hands an http or https address to the desktop's opener. Store links ("market:") have no
  // store on the desktop: they are logged and open nothing. Every other scheme, and any text
  // with spaces or control characters, is refused with a log line. True when a program was
  // started for the address.
  static bool OpenURL(std::string_view url);
  // Replaces how programs are started (tests record instead); an empty one restores the default.
  static Launcher SetLauncher(Launcher launcher);

  // The package identifier, e.g. for the store link.
  static std::string_view identifier();

  // From LC_ALL, LC_MESSAGES or LANG, the first one set.
  static SystemLanguage systemLanguage();
  // A locale name such as "zh_CN.UTF-8", "ru_RU", "pt-BR" or "C".
  static SystemLanguage LanguageFromLocale(std::string_view locale);

  // Reachable when any interface other than loopback is up and has an address.
  static NetworkReachability internetReachability();
};

}  // namespace engine
