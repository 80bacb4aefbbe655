#pragma once

#include <string>
#include <string_view>

#include "game/DateTime.h"

namespace Scripts::Services {

// Booleans and date-times over the preference store, unprotected:
//   boolean     the integer 1 or 0; only exactly 1 reads as true
//   date-time   text: standard Base64 of the packed form's 8 little-endian bytes
// Everything else passes straight to the store.
class Preferences {
 public:
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetBoolean(std::string_view key, bool value);
  static bool GetBoolean(std::string_view key, bool defaultValue);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetDateTime(std::string_view key, DateTime value);
  // A text that does not decode to a valid date-time gives the default, with a warning.
  static DateTime GetDateTime(std::string_view key, DateTime defaultValue);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace Scripts::Services
