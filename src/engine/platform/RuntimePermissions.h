#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class PermissionAnswer { Allow, Deny, DenyAndDontAskAgain };

// What the system remembers of one permission.
enum class PermissionState { NotRequested, Granted, Denied, DeniedDontAskAgain };

// The desktop stand-in for the system's runtime permissions. Permissions are named as the
// system names them ("READ_PHONE_STATE"). The answers live in a file of their own in the data
// folder, kFileName, like a system that remembers them across launches and whatever the game
// does to its own storage; a missing or damaged file reads as nothing asked yet. The question
// itself is put by a replaceable prompt, which the UI installs and tests answer directly.
class RuntimePermissions {
 public:
  // One line per answered permission: its name, a space, and the PermissionState as a digit.
  static constexpr std::string_view kFileName = "engine.RuntimePermissions";

  // Must be called exactly once, possibly later (when the player taps).
  using Answer = std::function<void(PermissionAnswer)>;
  using Prompt = std::function<void(std::string_view permission, Answer answer)>;
  using Callback = std::function<void(std::string_view permission, bool granted)>;

  static bool IsGranted(std::string_view permission);
  // True when a request would still put the system's question to the player: the permission
  // is not granted and the player has not said "don't ask again".
  static bool ShouldShowRequestRationale(std::string_view permission);
  static PermissionState state(std::string_view permission);

  // A granted permission, or one the player has said not to ask about again, is answered at
  // once without a question; otherwise the prompt asks and the answer is remembered before
  // `callback` hears it.
  static void Request(std::string_view permission, Callback callback);

  // Where the player changes a permission by hand; the stand-in runs the installed page.
  static void OpenAppSettings();

  // Without a prompt the desktop allows: it has nothing to withhold. Empty restores that.
  static Prompt SetPrompt(Prompt prompt);
  // Without a page, OpenAppSettings only logs.
  static std::function<void()> SetSettingsPage(std::function<void()> page);
  // What a settings page would do: set the state by hand.
  static void SetState(std::string_view permission, PermissionState state);
};

}  // namespace engine
