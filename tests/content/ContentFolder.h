#pragma once

#include <filesystem>

// The source tree's assets folder, as the build names it: a path taken from __FILE__ is relative
// to wherever the compiler ran when a compiler cache rewrites include paths.
inline std::filesystem::path AssetsFolder() {
  return PENCILS_SOURCE_ASSETS;
}

// Where the pictures of the game's screens are kept, beside the assets.
inline std::filesystem::path ScreensFolder() {
  return AssetsFolder().parent_path() / "docs" / "screens";
}
