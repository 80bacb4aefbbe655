// The preference store kept in memory, so a fuzz target can run readers of stored entries at full
// speed without a database.
#include <map>
#include <string>
#include <variant>

#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

// The map is made on first use, so it is ready however early a caller comes. One map holds all
// three types, so a key has one value whatever its type, and std::less<> lets a string_view be
// looked up without building a string.
std::map<std::string, Value, std::less<>>& Values() {
  static std::map<std::string, Value, std::less<>> values;
  return values;
}

// Returns the stored value only when its type is exactly T. Nothing is converted: an int 3 read as
// a float gives the default, just as an absent key does.
template <class T>
T Read(std::string_view key, T defaultValue) {
  const auto found = Values().find(key);
  if (found == Values().end()) {
    return defaultValue;
  }
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

}  // namespace

void PreferenceStore::SetInt(std::string_view key, int value) {
  // Replaces the old entry even if it held another type, which then no longer reads back.
  Values().insert_or_assign(std::string(key), value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
  Values().insert_or_assign(std::string(key), value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Values().insert_or_assign(std::string(key), std::string(value));
}
int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  return Read(key, defaultValue);
}
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return Read(key, defaultValue);
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Read(key, std::string(defaultValue));
}
bool PreferenceStore::HasKey(std::string_view key) {
  return Values().contains(key);
}
void PreferenceStore::DeleteKey(std::string_view key) {
  // Looked up first, so an absent key is left alone and the string_view needs no copy to a string.
  if (const auto found = Values().find(key); found != Values().end()) {
    Values().erase(found);
  }
}
void PreferenceStore::DeleteAll() {
  Values().clear();
}
// Writes take effect in the map at once, so there is nothing to flush. Opening and closing leave
// the entries as they are; only the delete calls remove them.
void PreferenceStore::Save() {}
void PreferenceStore::Open(const std::filesystem::path&) {}
void PreferenceStore::Close() {}

}  // namespace engine
