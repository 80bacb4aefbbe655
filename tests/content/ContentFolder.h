#pragma once

#include <filesystem>

// The shipped assets folder, given by the build: a path derived from __FILE__ can be relative to
// the build folder (a compiler cache rewrites it so) and would not be found from where the tests
// run.
inline std::filesystem::path AssetsFolder() {
  return PENCILS_TEST_ASSETS;
}
