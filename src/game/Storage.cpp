/*
 * Keeps typed values in the preference store as text that carries its own digest. Each typed Set
 * turns its value into bytes and ends in the byte overload, which adds the digest, exchanges the
 * end bytes and encodes; the byte Get undoes these steps in reverse and returns nothing if any
 * check fails. The typed getters build on that Get and fall back to the caller's default. Booleans
 * can also be served from a cache shared by the whole process.
 */
#include "game/Storage.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Md5.h"
#include "engine/core/Utf8.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Base64.h"
#include "game/ByteOrder.h"
#include "game/TextKeyMap.h"

namespace Scripts::Services {

namespace {

// The length of an MD5 digest, and so also the smallest block a valid entry can have, that of an
// empty payload.
constexpr std::size_t kDigestSize = 16;

// Lives for the process; keys are added only by a cached read.
TextKeyMap<bool>& CachedBooleans() {
  static TextKeyMap<bool> _cachedBooleans;
  return _cachedBooleans;
}

// The payload of a valid entry, or nothing (with a warning) when it is narrower than the type
// asked for, which only a write of another type under the same key can cause.
std::optional<Storage::Bytes> GetAtLeast(std::string_view key, std::size_t width,
                                         std::string_view type) {
  auto payload = Storage::Get(key);
  // Only the width is tested, since entries do not record their type. A wider payload passes and
  // its first bytes are used.
  if (payload && payload->size() < width) {
    engine::Log::Warning("Storage: \"{}\" holds {} bytes, too few for {}", key, payload->size(),
                         type);
    return std::nullopt;
  }
  return payload;
}

}  // namespace

void Storage::Set(std::string_view key, std::span<const std::uint8_t> byteRepresentation) {
  const engine::Md5::Digest digest = engine::Md5::Compute(GetHashData(key, byteRepresentation));
  Bytes block = Combine(digest, byteRepresentation);
  // The block holds at least the 16 digest bytes, so the last index is valid even for an empty
  // payload. An int gives 20 bytes, and bytes 0 and 19 change places.
  Swap(block, 0, block.size() - 1);
  engine::PreferenceStore::SetString(key, Base64::Encode(block));
}

std::optional<Storage::Bytes> Storage::Get(std::string_view key) {
  const std::string text = engine::PreferenceStore::GetString(key);
  // Set never stores empty text, because even an empty payload is encoded with its digest, so
  // empty text means there is no entry.
  if (text.empty()) {
    return std::nullopt;
  }
  auto block = Base64::Decode(text);
  if (!block || block->size() < kDigestSize) {
    return std::nullopt;
  }
  // The exchange is its own inverse and must be undone before the block is split, as it moves one
  // byte between digest and payload. The size check above keeps the last index valid.
  Swap(*block, 0, block->size() - 1);
  const std::span<const std::uint8_t> whole(*block);
  const auto payload = whole.subspan(kDigestSize);
  const engine::Md5::Digest digest = engine::Md5::Compute(GetHashData(key, payload));
  // The whole block can be passed because only as many leading bytes as the digest has are
  // compared.
  if (!IsValidHash(*block, digest)) {
    return std::nullopt;
  }
  return Bytes(payload.begin(), payload.end());
}

void Storage::Set(std::string_view key, int value) {
  // Going through the unsigned type keeps the bit pattern, so negative numbers survive the round
  // trip: 300 is stored as 2C 01 00 00 and -1 as four FF bytes.
  Set(key, ToLittleEndian<4>(static_cast<std::uint32_t>(value)));
}

void Storage::Set(std::string_view key, bool value) {
  const std::uint8_t byte = value ? 1 : 0;
  // Stored first: a write that throws leaves the cache as it was.
  Set(key, std::span(&byte, 1));
  auto& cache = CachedBooleans();
  if (const auto cached = cache.find(key); cached != cache.end()) {
    cached->second = value;
  }
}

void Storage::Set(std::string_view key, float value) {
  // Stores the exact bits rather than a rounded text, so 1.0 becomes 00 00 80 3F and reads back
  // identical.
  Set(key, ToLittleEndian<4>(std::bit_cast<std::uint32_t>(value)));
}

void Storage::Set(std::string_view key, DateTime value) {
  Set(key, value.ToBytes());
}

void Storage::Set(std::string_view key, std::string_view value) {
  Set(key, std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size()));
}

// Without this overload a string literal would be stored as a bool, because the language prefers
// the built-in conversion from pointer to bool over the one to string_view.
void Storage::Set(std::string_view key, const char* value) {
  if (value == nullptr) {
    throw std::invalid_argument("Using null is forbidden");
  }
  Set(key, std::string_view(value));
}

int Storage::GetInt(std::string_view key, int defaultValue) {
  const auto payload = GetAtLeast(key, 4, "an int");
  return payload ? static_cast<int>(static_cast<std::uint32_t>(FromLittleEndian(*payload, 4)))
                 : defaultValue;
}

float Storage::GetSingle(std::string_view key, float defaultValue) {
  const auto payload = GetAtLeast(key, 4, "a float");
  return payload ? std::bit_cast<float>(static_cast<std::uint32_t>(FromLittleEndian(*payload, 4)))
                 : defaultValue;
}

DateTime Storage::GetDateTime(std::string_view key, DateTime defaultValue) {
  const auto payload = Get(key);
  if (!payload) {
    return defaultValue;
  }
  // The width check is left to FromBytes, so a payload of the wrong kind gets the warning below
  // instead of the one in GetAtLeast.
  if (const auto value = DateTime::FromBytes(*payload)) {
    return *value;
  }
  engine::Log::Warning("Storage: \"{}\" holds no valid date-time", key);
  return defaultValue;
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue) {
  const auto payload = Get(key);
  return payload ? engine::Utf8::Sanitize(*payload) : std::string(defaultValue);
}

bool Storage::GetBoolean(std::string_view key, bool defaultValue, bool useCachedValue) {
  const auto read = [&] {
    const auto payload = GetAtLeast(key, 1, "a bool");
    return payload ? (*payload)[0] != 0 : defaultValue;
  };
  if (!useCachedValue) {
    return read();
  }
  auto& cache = CachedBooleans();
  auto cached = cache.find(key);
  if (cached == cache.end()) {
    // The default is remembered too: if the key is absent and the first cached read passes true,
    // later cached reads return true whatever default they pass, until a bool is set under the
    // key.
    cached = cache.emplace(std::string(key), read()).first;
  }
  return cached->second;
}

bool Storage::HasKey(std::string_view key) {
  return engine::PreferenceStore::HasKey(key);
}

void Storage::DeleteKey(std::string_view key) {
  engine::PreferenceStore::DeleteKey(key);
}

bool Storage::IsValidHash(std::span<const std::uint8_t> dataArray,
                          std::span<const std::uint8_t> hash) {
  if (dataArray.size() < hash.size()) {
    return false;
  }
  return std::equal(hash.begin(), hash.end(), dataArray.begin());
}

Storage::Bytes Storage::Combine(std::span<const std::uint8_t> first,
                                std::span<const std::uint8_t> second) {
  Bytes combined;
  combined.reserve(first.size() + second.size());
  combined.insert(combined.end(), first.begin(), first.end());
  combined.insert(combined.end(), second.begin(), second.end());
  return combined;
}

void Storage::Swap(std::span<std::uint8_t> array, std::size_t i, std::size_t j) {
  std::swap(array[i], array[j]);
}

Storage::Bytes Storage::GetHashData(std::string_view key,
                                    std::span<const std::uint8_t> byteValueRepresentation) {
  // Putting the key into the hashed data ties an entry to its key, so the same text under another
  // key fails the check. Key "ab" with payload 01 gives 62 61 01.
  Bytes data(key.rbegin(), key.rend());
  data.insert(data.end(), byteValueRepresentation.begin(), byteValueRepresentation.end());
  return data;
}

}  // namespace Scripts::Services
