/*
 * Keeps one flag per permission, an absent one reading as not asked; both methods build the key
 * through the same helper, so reader and writer stay in step.
 */
#include "game/GameData/Permissions.h"

#include <string>

#include "game/Preferences.h"

namespace Scripts::Services::GameData {

namespace {

std::string Key(AndroidPermission permission) {
  return std::string(Permissions::kPrefix) + std::string(PermissionName(permission));
}

}  // namespace

bool Permissions::WasPermissionRequested(AndroidPermission permission) {
  return Preferences::GetBoolean(Key(permission), false);
}

void Permissions::SetPermissionRequested(AndroidPermission permission) {
  Preferences::SetBoolean(Key(permission), true);
}

}  // namespace Scripts::Services::GameData
