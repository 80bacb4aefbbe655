#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "desktop/PluginMessages.h"
#include "desktop/PluginSettings.h"
#include "desktop/StandInAds.h"
#include "desktop/StandInSocial.h"
#include "desktop/StandInStore.h"

namespace plugin {

// The desktop stand-in for the publisher's Android plugin: registered with the engine's
// in-process Java bridge under the plugin's class name, it answers every static method the
// game's service kit calls, with the arguments and results the Android plugin takes, and sends
// its answers as messages to "UnityHelper". The game reaches it only through the bridge; the
// host installs it before the game starts.
//
// A method called with arguments it does not take raises the bridge's error, as Java reports a
// missing method. The first call of any method switches the game's service log on when the
// settings ask for it ("Unity_SetDebugCallBack").
class DesktopPlugin {
 public:
  static constexpr std::string_view kClassName = "com.tavro.helper.U3dPlugin";

  // Registers a stand-in with these settings, replacing the one installed before (as Uninstall
  // does).
  static DesktopPlugin& Install(PluginSettings settings);
  // The settings named by the environment (PluginSettings::FromEnvironment).
  static DesktopPlugin& InstallFromEnvironment();
  // The settings of a file, for a host told where they are.
  static DesktopPlugin& InstallFromFile(const std::filesystem::path& path);
  // Removes the stand-in: the plugin's class is unknown again and its banner and open ad are
  // taken down without a word.
  static void Uninstall();

  explicit DesktopPlugin(PluginSettings settings);

  const PluginSettings& settings() const noexcept { return settings_; }
  StandInAds& ads() noexcept { return ads_; }
  StandInSocial& social() noexcept { return social_; }
  StandInStore& store() noexcept { return store_; }

  // Whether the plugin leaves the game itself (it then asks the app to quit); otherwise the
  // game shows its own quit dialog.
  bool Exit();
  // "True" or "False", answered back as the permission request's result.
  void PermissionsAllow(std::string_view allowed);

 private:
  void Called();

  PluginSettings settings_;
  PluginMessages messages_;
  StandInAds ads_;
  StandInSocial social_;
  StandInStore store_;
  bool called_ = false;
};

}  // namespace plugin
