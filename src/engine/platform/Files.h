#pragma once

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
  static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);
  // Atomic: readers and a crash at any moment see either the old content or the new, never a
  // mixture, and once it returns true the new content survives power loss. The parent folder
  // must exist.
  static bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};

}  // namespace engine
