// Reads an arbitrary text as the plugin's failed-product record. Input: the record's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/purchaser/FailedProduct.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto failed = FailedProduct::Read(text);
  if (!failed) {
    return 0;
  }
  // Whatever reads as a failure starts with a product record...
  if (Product::Read(text) != failed->product) {
    std::abort();
  }
  // ...and its reason, written back as a number after the same six fields, reads the same.
  std::size_t comma = std::string_view::npos;
  for (int field = 0; field < 6; ++field) {
    comma = text.find(',', comma + 1);
    if (comma == std::string_view::npos) {
      std::abort();
    }
  }
  const std::string written = std::string(text.substr(0, comma + 1)) +
                              std::to_string(static_cast<std::int32_t>(failed->reason));
  if (FailedProduct::Read(written) != failed) {
    std::abort();
  }
  return 0;
}
