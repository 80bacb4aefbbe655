#pragma once

#include <string_view>

// The permissions the game may ask the system for, numbered as the permission plug-in numbers
// them.
enum class AndroidPermission {
  WRITE_EXTERNAL_STORAGE = 0,
  ACCESS_COARSE_LOCATION = 1,
  READ_PHONE_STATE = 2
};

// The system's name of the permission, which is also the one the stored records are keyed by.
constexpr std::string_view PermissionName(AndroidPermission permission) {
  switch (permission) {
    case AndroidPermission::WRITE_EXTERNAL_STORAGE:
      return "WRITE_EXTERNAL_STORAGE";
    case AndroidPermission::ACCESS_COARSE_LOCATION:
      return "ACCESS_COARSE_LOCATION";
    case AndroidPermission::READ_PHONE_STATE:
      return "READ_PHONE_STATE";
  }
  return "READ_PHONE_STATE";
}
