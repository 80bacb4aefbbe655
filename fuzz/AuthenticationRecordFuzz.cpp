// Reads an arbitrary text as the plugin's authentication record. Input: the record's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/social/Authenticating.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = Authenticating::Read(text);
  if (!record) {
    return 0;
  }
  // The account id is a whole field, so it holds no comma, and the record written back in its
  // plainest form reads as the same record.
  if (record->openId.find(',') != std::string::npos) {
    std::abort();
  }
  const std::string written = std::to_string(record->age) + "," + record->openId + "," +
                              std::to_string(static_cast<std::int32_t>(record->authenticatedType));
  if (Authenticating::Read(written) != record) {
    std::abort();
  }
  return 0;
}
