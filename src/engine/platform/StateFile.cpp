/*
 * Reads and writes one named file in the data folder through Files. Bytes pass unchanged both
 * ways, and an empty file reads as an empty string, distinct from no result.
 */
#include "engine/platform/StateFile.h"

#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

std::filesystem::path StateFile::path() const {
  return Files::DataFolder() / fileName_;
}

std::optional<std::string> StateFile::Read() const {
  // Taken once, so that the read and the existence check concern the same path.
  const std::filesystem::path file = path();
  const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(file, kReadLimit);
  if (!bytes) {
    // Anything at the path that could not be read has been logged by Files already.
    if (!Files::Exists(file)) {
      Log::Info("{}: no file yet, starting from the defaults", fileName_);
    }
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

bool StateFile::Write(std::string_view text) const {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return Files::WriteAllBytes(path(), std::span<const std::uint8_t>(data, text.size()));
}

}  // namespace engine
