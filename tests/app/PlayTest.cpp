#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

  // What the program writes to its error stream, with its exit status ignored.
  static std::string Output(const std::string& arguments) {
    const std::string command = std::string(PENCILS_GAME) + " " + arguments + " 2>&1 >/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
      }
      ::pclose(pipe);
    }
    return output;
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

// A headless session of the scripted player is recorded and played again by the program; a
// replay file that is damaged on the way is refused with the reason, before anything starts.
TEST_F(PlayTest, ARecordedSessionReplaysAndADamagedReplayIsRefused) {
  const fs::path recorded = folder / "recorded";
  const fs::path replayed = folder / "replayed";
  const fs::path replay = folder / "round.replay";
  fs::create_directories(folder);
  ASSERT_EQ(
      Run("--headless --autoplay --data-dir " + recorded.string() + " --record " + replay.string()),
      0);
  ASSERT_TRUE(fs::is_regular_file(replay));
  EXPECT_EQ(Run("--headless --replay " + replay.string() + " --data-dir " + replayed.string()), 0);

  std::string bytes;
  {
    std::ifstream in(replay, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
  std::ofstream(replay, std::ios::binary | std::ios::trunc) << bytes;
  const std::string output =
      Output("--headless --replay " + replay.string() + " --data-dir " + replayed.string());
  EXPECT_NE(output.find("the replay is refused: " + replay.string() +
                        ": the replay is damaged: its checksum does not match"),
            std::string::npos)
      << output;
  EXPECT_EQ(Run("--replay " + replay.string() + " --autoplay"), 2) << "two players at once";
}
