/*
 * Gets the phone-state permission settled before a continuation runs. Show goes straight on when
 * the permission is already granted and otherwise opens the panel; Agree then asks the system or,
 * if that would no longer prompt, opens the settings. The recorded request is what lets
 * CheckReadPhone tell these two cases apart.
 */
#include "protection/RuntimePermissions.h"

#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/RuntimePermissions.h"
#include "game/GameData/AndroidPermission.h"
#include "game/GameData/Permissions.h"
#include "services/extensions/ExtentionMethods.h"
#include "services/native/UnityHelperFunc.h"

namespace {

using Scripts::Services::GameData::Permissions;
using System = engine::RuntimePermissions;

constexpr AndroidPermission kReadPhone = AndroidPermission::READ_PHONE_STATE;

// The permission plug-in's calls over the engine's permissions, which know them by name.
bool IsPermissionGranted(AndroidPermission permission) {
  return System::IsGranted(PermissionName(permission));
}

bool ShowPermissionsExplanation(AndroidPermission permission) {
  return System::ShouldShowRequestRationale(PermissionName(permission));
}

// The request is recorded before the system is asked, as the plug-in does.
void GrantPermission(AndroidPermission permission, std::function<void(bool)> callback) {
  Permissions::SetPermissionRequested(permission);
  // The answer may come after this function has returned, so the callback is moved into the
  // handler, which then owns it.
  System::Request(
      PermissionName(permission),
      [callback = std::move(callback)](std::string_view, bool granted) { callback(granted); });
}

}  // namespace

void RuntimePermissions::Initialize() {
  gameObject().SetActive(false);
}

void RuntimePermissions::Show(std::function<void()> callback) {
  action = std::move(callback);
  if (IsPermissionGranted(kReadPhone)) {
    gameObject().SetActive(false);
    // The plugin is told even when nothing was asked, and before the continuation runs.
    UnityHelperFunc::Instance().Unity_PermissionsAllow(true);
    ExtentionMethods::SafeInvoke(action);
    return;
  }
  gameObject().SetActive(true);
}

bool RuntimePermissions::CheckReadPhone() const {
  // Android advises no explanation both before the first request and after a final refusal. The
  // recorded request separates them: without it, a new player would be sent to the settings and
  // never see the system's question.
  return Permissions::WasPermissionRequested(kReadPhone) && !IsPermissionGranted(kReadPhone) &&
         !ShowPermissionsExplanation(kReadPhone);
}

void RuntimePermissions::Agree() {
  gameObject().SetActive(false);
  // Tested before GrantPermission, which records a request: tested afterwards, a first request
  // could pass for a final refusal.
  if (CheckReadPhone()) {
    System::OpenAppSettings();
    UnityHelperFunc::Instance().Unity_PermissionsAllow(false);
    return;
  }
  // The system may answer after this prompt is gone (the scene torn down): then nothing follows.
  const engine::Ref<RuntimePermissions> self(this);
  GrantPermission(kReadPhone, [self](bool granted) {
    engine::Log::Error("====== CheckPermissions {}", granted ? "True" : "False");
    RuntimePermissions* prompt = self.Get();
    if (prompt == nullptr) {
      return;
    }
    UnityHelperFunc::Instance().Unity_PermissionsAllow(granted);
    // Runs on a refusal as well, so the game goes on without the permission.
    ExtentionMethods::SafeInvoke(prompt->action);
  });
}
