// Reads an arbitrary stored text through every getter of the protected store.
// Input: one byte giving the key's length, the key, then the stored text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Storage.h"

using Scripts::Services::DateTime;
using Scripts::Services::Storage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  engine::Log::SetEnabled(false);
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t keyLength = std::min<std::size_t>(data[0], input.size());
  const std::string_view key = input.substr(0, keyLength);
  engine::PreferenceStore::DeleteAll();  // one entry at a time keeps the store small
  engine::PreferenceStore::SetString(key, input.substr(keyLength));

  const auto payload = Storage::Get(key);
  Storage::GetInt(key, 0);
  Storage::GetSingle(key, 0.0f);
  Storage::GetString(key, "");
  Storage::GetDateTime(key, DateTime());
  Storage::GetBoolean(key, false, false);
  if (payload) {
    // Whatever reads back must also write and read back unchanged.
    Storage::Set(key, std::span<const std::uint8_t>(*payload));
    if (Storage::Get(key) != payload) {
      std::abort();
    }
  }
  return 0;
}
