// Reads an arbitrary text as the plugin's redeem record. Input: the record's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/purchaser/ReddemProduct.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto redeemed = ReddemProduct::Read(text);
  if (!redeemed) {
    return 0;
  }
  // Its texts are whole fields, and written back in the plainest form it reads the same.
  const std::string written = std::string(redeemed->reddemSuccessful ? "true" : "false") + "," +
                              redeemed->reddemId + "," + std::to_string(redeemed->reddemCount) +
                              "," + redeemed->reddemHeroName;
  if (ReddemProduct::Read(written) != redeemed) {
    std::abort();
  }
  return 0;
}
