#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/Data.h"

namespace {

namespace fs = std::filesystem;

// The game program run as a player or a script runs it, in a data folder of its own.
class PlayTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("pencils-play-" +
              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
  }
  void TearDown() override {
    engine::PreferenceStore::Close();
    fs::remove_all(folder);
  }

  static int Run(const std::string& arguments) {
    const std::string command = std::string(PENCILS_GAME) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path folder;
};

}  // namespace

TEST_F(PlayTest, AHeadlessRunEndsCleanlyAndLeavesAStoreThatOpens) {
  ASSERT_EQ(Run("--headless --frames 600 --data-dir " + folder.string()), 0);
  const fs::path store = folder / engine::PreferenceStore::kFileName;
  ASSERT_TRUE(fs::is_regular_file(store));
  engine::PreferenceStore::Open(store);
  // The start-up stored the shelf's first open set; a damaged store would have been moved aside
  // and read back empty.
  EXPECT_EQ(Data::Get("SetIndex", -1), 0);
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
        << entry.path().filename();
  }
}

TEST_F(PlayTest, ABadCommandLineShowsTheUsageAndExitsWithTwo) {
  const char* lines[] = {"--bogus",    "--window 540", "--window 0x960", "--frames none",
                         "--headless", "--data-dir",   "--frames 0",     "--window 540x960x2"};
  for (const char* line : lines) {
    EXPECT_EQ(Run(line), 2) << line;
  }
  EXPECT_EQ(Run("--help"), 0);
}

// Under a display: the program draws the shelf and writes it out.
class GpuPlayTest : public PlayTest {};

TEST_F(GpuPlayTest, TheShelfIsCapturedAfterTheGivenFrames) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display";
  }
  fs::create_directories(folder);
  const fs::path picture = folder / "shelf.png";
  ASSERT_EQ(Run("--frames 120 --data-dir " + folder.string() + " --screenshot " + picture.string()),
            0);
  EXPECT_GT(fs::file_size(picture), 1000u);
}
