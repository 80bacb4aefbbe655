#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The app's persistent data folder and the few file operations the game needs. The folder is, in
// order of precedence: the one given to SetDataFolder (the --data-dir option), $PENCILS_DATA_DIR
// (tests), $XDG_DATA_HOME/<app id>/, ~/.local/share/<app id>/. Failures are logged and reported
// through the return value, never thrown.
class Files {
 public:
  // Worked out at each call, so a changed environment is seen; created when missing.
  static std::filesystem::path DataFolder();
  // An empty path goes back to the environment's choice.
  static void SetDataFolder(const std::filesystem::path& folder);

  static bool CreateFolder(const std::filesystem::path& folder);
  static bool Exists(const std::filesystem::path& path);
  // True when the file is gone afterwards, also when it never existed.
  static bool Delete(const std::filesystem::path& path);
  // Only a regular file of at most `limit` bytes is read. Anything else at the path (a folder, a
  // FIFO, a device, a file too large) is taken as missing with one log line; a missing file gives
  // nothing silently.
  static constexpr std::size_t kReadLimit = std::size_t{64} << 20;
  static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                               std::size_t limit = kReadLimit);
  // Atomic: readers and a crash at any moment see either the old content or the new, never a
  // mixture, and once it returns true the new content survives power loss. The parent folder
  // must exist. The first write of the process into a folder removes the temporary files
  // (".<name>.XXXXXX") that writes of earlier runs left there when they were killed.
  static bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};

}  // namespace engine
