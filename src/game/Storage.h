#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/DateTime.h"

namespace Scripts::Services {

// A store over the preference store in which an edited or copied entry reads as absent. Each entry
// is kept as text under its own key (no prefix):
//
//   payload P   the value's bytes: int and float 4 bytes little-endian, bool 1 byte (1 or 0),
//               date-time the 8 little-endian bytes of its packed form, text its UTF-8 bytes
//   digest D    MD5 of (the key's UTF-8 bytes in reverse byte order) followed by P
//   block B     D followed by P, then B's first and last byte exchanged
//   stored      standard Base64 of B with padding
//
// A failed check on reading (absent, empty, not Base64, fewer than 16 bytes, wrong digest) gives
// the caller's default silently; nothing is deleted or repaired. A write that fails throws
// engine::PreferenceStoreError, and the cached boolean of its key keeps its old value.
class Storage {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static void Set(std::string_view key, std::span<const std::uint8_t> byteRepresentation);
  static std::optional<Bytes> Get(std::string_view key);

  static void Set(std::string_view key, int value);
  // Also refreshes the cached boolean of `key`, but only when it is cached already.
  static void Set(std::string_view key, bool value);
  static void Set(std::string_view key, float value);
  static void Set(std::string_view key, DateTime value);
  static void Set(std::string_view key, std::string_view value);
  // A null text is the caller's mistake: stores nothing and throws std::invalid_argument.
  static void Set(std::string_view key, const char* value);

  static int GetInt(std::string_view key, int defaultValue);
  static float GetSingle(std::string_view key, float defaultValue);
  static DateTime GetDateTime(std::string_view key, DateTime defaultValue);
  // Ill-formed UTF-8 in the payload reads as U+FFFD.
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  // With the cache, the first read of a key is remembered for the rest of the process, even
  // across DeleteKey.
  static bool GetBoolean(std::string_view key, bool defaultValue, bool useCachedValue);

  // Whether the preference store holds the key; the entry itself is not checked.
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  static bool IsValidHash(std::span<const std::uint8_t> dataArray,
                          std::span<const std::uint8_t> hash);
  static Bytes Combine(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);
  static void Swap(std::span<std::uint8_t> array, std::size_t i, std::size_t j);
  static Bytes GetHashData(std::string_view key,
                           std::span<const std::uint8_t> byteValueRepresentation);
};

}  // namespace Scripts::Services
