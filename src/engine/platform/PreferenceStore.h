#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The persistent key → int | float | text store. One SQLite database in the data folder; every
// write is a committed transaction, so it survives a killed process, and Save() makes it durable
// against power loss. A key holds one value; reading it as another type gives the default.
//
// A database that SQLite finds damaged or not a database at open is moved aside under a
// timestamped name (never deleted) and a fresh one is used; any other failure to open (a full
// disk, a read-only or locked file) leaves the file alone and keeps this session in memory. A set
// or delete that fails (full disk, read-only or locked database) throws PreferenceStoreError and
// changes nothing; a failed Save() only logs, since every write it would flush is already
// committed. All calls may come from any thread; they are serialised.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // The store opens lazily as kFileName in the data folder on first use; these place it
  // elsewhere (tests, tools) or close it so the next use opens it again.
  static void Open(const std::filesystem::path& databaseFile);
  static void Close();
};

}  // namespace engine
