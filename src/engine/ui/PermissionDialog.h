#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/platform/RuntimePermissions.h"
#include "engine/ui/Button.h"

namespace engine {

// The system's permission question as the desktop shows it: a panel in the middle of a dimmed
// screen, drawn above every other canvas, with a sentence asking for the permission and the
// buttons Allow, Deny and, once the player has denied it before, "Deny & don't ask again". The
// dimmed screen catches every press, so nothing behind the dialog reacts while it is open. The
// first button pressed answers; the dialog then closes (at the end of the frame) and the answer
// reaches RuntimePermissions, which remembers it. A dialog destroyed unanswered (the scene is
// torn down) answers Deny, as dismissing the system's dialog does.
class PermissionDialog final : public Cloneable<PermissionDialog, Behaviour> {
 public:
  // Above the game's canvases, whatever their order.
  static constexpr int kSortingOrder = 30000;

  // Makes every RuntimePermissions request that needs a question open a dialog in the current
  // scene. Returns the prompt it replaces.
  static RuntimePermissions::Prompt Install();

  // Builds a dialog for the permission in the current scene.
  static PermissionDialog& Open(std::string_view permission, RuntimePermissions::Answer answer);

  // The sentence asking for a permission given by its system name, with or without the
  // "android.permission." prefix.
  static std::string Question(std::string_view permission);

  PermissionDialog() = default;
  // A copy shows the same dialog but never answers: only the original holds the answer.
  PermissionDialog(const PermissionDialog& other);

  const std::string& permission() const { return permission_; }
  Button* allowButton() const { return allow_.Get(); }
  Button* denyButton() const { return deny_.Get(); }
  // Null when the dialog offers no "don't ask again" (the permission was never denied).
  Button* denyAndDontAskAgainButton() const { return denyForever_.Get(); }

  // What the buttons call; only the first answer counts.
  void Choose(PermissionAnswer answer);

 protected:
  void OnDestroy() override;

 private:
  std::string permission_;
  RuntimePermissions::Answer answer_;
  Ref<Button> allow_;
  Ref<Button> deny_;
  Ref<Button> denyForever_;
};

}  // namespace engine
