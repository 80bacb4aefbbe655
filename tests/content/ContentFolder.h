#pragma once

#include <filesystem>

// The source tree's assets folder, as the build names it: a path taken from __FILE__ is relative
// to wherever the compiler ran when a compiler cache rewrites include paths.
inline std::filesystem::path AssetsFolder() {
  return PENCILS_SOURCE_ASSETS;
}
