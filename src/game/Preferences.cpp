/*
 * Gives the game one typed way into the preference store. No setter here calls Save, so a caller
 * that needs a write made durable at once must do so itself. Nothing records the type of a key, so
 * it has to be read with the getter that matches its setter.
 */
#include "game/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Base64.h"

namespace Scripts::Services {

using engine::PreferenceStore;

bool Preferences::HasKey(std::string_view key) {
  return PreferenceStore::HasKey(key);
}

void Preferences::SetInt(std::string_view key, int value) {
  PreferenceStore::SetInt(key, value);
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
  return PreferenceStore::GetInt(key, defaultValue);
}

void Preferences::SetBoolean(std::string_view key, bool value) {
  PreferenceStore::SetInt(key, value ? 1 : 0);
}

bool Preferences::GetBoolean(std::string_view key, bool defaultValue) {
  // The default covers only an absent key: a stored 2 reads as false even when the default is
  // true.
  return PreferenceStore::HasKey(key) ? PreferenceStore::GetInt(key, 0) == 1 : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
  PreferenceStore::SetFloat(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  return PreferenceStore::GetFloat(key, defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  PreferenceStore::SetString(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  return PreferenceStore::GetString(key, defaultValue);
}

void Preferences::SetDateTime(std::string_view key, DateTime value) {
  PreferenceStore::SetString(key, Base64::Encode(value.ToBytes()));
}

DateTime Preferences::GetDateTime(std::string_view key, DateTime defaultValue) {
  const std::string text = PreferenceStore::GetString(key);
  // An empty text counts as absent and gives the default without the warning.
  if (text.empty()) {
    return defaultValue;
  }
  // Either step can fail: text that is not Base64 stops here, and bytes that form no valid value
  // stop at the next. The bad entry stays in the store, so the warning returns on each read until
  // it is overwritten or deleted.
  if (const auto bytes = Base64::Decode(text)) {
    if (const auto value = DateTime::FromBytes(*bytes)) {
      return *value;
    }
  }
  engine::Log::Warning("Preferences: \"{}\" holds no valid date-time", key);
  return defaultValue;
}

void Preferences::DeleteKey(std::string_view key) {
  PreferenceStore::DeleteKey(key);
}

void Preferences::DeleteAll() {
  PreferenceStore::DeleteAll();
}

void Preferences::Save() {
  PreferenceStore::Save();
}

}  // namespace Scripts::Services
