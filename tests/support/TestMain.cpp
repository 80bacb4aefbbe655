#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

// Every test program gets a data folder of its own so that no test ever touches a player's data.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const auto folder =
      std::filesystem::temp_directory_path() / ("pencils-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("PENCILS_DATA_DIR", folder.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
