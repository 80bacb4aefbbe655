#pragma once

#include <filesystem>

// The shipped assets folder, found from this file's place in the source tree.
inline std::filesystem::path AssetsFolder() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}
