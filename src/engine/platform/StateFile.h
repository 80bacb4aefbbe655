#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A small text file of the engine's own in the data folder, for state that must outlive the
// game's preference store being wiped (a progress reset deletes every key there). Writes are
// atomic, so a crash leaves the old content or the new one, never a mixture.
class StateFile {
 public:
  explicit StateFile(std::string_view fileName) : fileName_(fileName) {}

  // Worked out at each call: the data folder may change (tests, the --data-dir option).
  std::filesystem::path path() const;
  // The content, or nothing (with one log line) when the file is missing or unreadable, or what
  // is at its path is no regular file of at most kReadLimit bytes.
  std::optional<std::string> Read() const;
  bool Write(std::string_view text) const;

 private:
  // The engine's states are a few lines of text.
  static constexpr std::size_t kReadLimit = std::size_t{1} << 20;

  std::string fileName_;
};

}  // namespace engine
