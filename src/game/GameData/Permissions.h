#pragma once

#include <string_view>

#include "game/GameData/AndroidPermission.h"

namespace Scripts::Services::GameData {

// Whether the system has been asked for a permission at least once: "WAS_REQUESTED_" followed by
// the permission's name, the integer 1 once asked, no version prefix. A progress reset deletes
// it with every other key.
class Permissions {
 public:
  static constexpr std::string_view kPrefix = "WAS_REQUESTED_";

  static bool WasPermissionRequested(AndroidPermission permission);
  static void SetPermissionRequested(AndroidPermission permission);
};

}  // namespace Scripts::Services::GameData
