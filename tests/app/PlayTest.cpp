/*
 * Runs the game program as a child process through the shell and judges it by its exit status, its
 * error text and the files it leaves. The fixture gives each test a temporary folder, cleared
 * before and after, so tests do not see each other's data. Run returns the exit status and Output
 * the error text; several tests then read the program's files from this process once it has ended.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/CheatResistantClock.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Data.h"

namespace {

namespace fs = std::filesystem;

// The game program run as a player or a script runs it, in a data folder of its own.
class PlayTest : public testing::Test {
 protected:
  void SetUp() override {
    // In process 42, a test called Foo gets "pencils-play-42-Foo". The folder is only removed
    // here, not created, so a test that puts files in it first must create it.
    folder = fs::temp_directory_path() /
             ("pencils-play-" + std::to_string(::getpid()) + "-" +
              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
  }
  void TearDown() override {
    // The store may have been opened in this process, so it is closed before its file is deleted.
    engine::PreferenceStore::Close();
    fs::remove_all(folder);
  }

  // The arguments are pasted into a shell command, so a value with a space needs its own quotes,
  // as the --clock values have.
  static int Run(const std::string& arguments) {
    const std::string command = std::string(PENCILS_GAME) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it is unpacked first. The -1 for a
    // shell that did not exit normally matches none of the codes expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What the program writes to its error stream, with its exit status ignored.
  static std::string Output(const std::string& arguments) {
    // The order of the redirections matters: the error stream is pointed at the pipe first, then
    // standard output is discarded. The other way round, as in Run, both would be lost.
    const std::string command = std::string(PENCILS_GAME) + " " + arguments + " 2>&1 >/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[512];
      // A line longer than 511 characters arrives in pieces, which the appending joins again.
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
  // Covers missing values, zero sizes and counts, surplus parts, a date that does not exist, hour
  // 24 and a one-digit hour. A bare --headless is refused too; the headless runs that succeed here
  // add --frames, --autoplay or --replay.
  const char* lines[] = {"--bogus",
                         "--window 540",
                         "--window 0x960",
                         "--frames none",
                         "--headless",
                         "--data-dir",
                         "--frames 0",
                         "--window 540x960x2",
                         "--plugin",
                         "--clock",
                         "--clock 2026-12-25",
                         "--clock \"2026-02-30 10:00\"",
                         "--clock \"2026-12-25 24:00\"",
                         "--clock \"2026-12-25 9:00\""};
  for (const char* line : lines) {
    EXPECT_EQ(Run(line), 2) << line;
  }
  EXPECT_EQ(Run("--help"), 0);
}

TEST_F(PlayTest, PluginSettingsThatAreNoFileStopTheStart) {
  // The command line itself is well formed, so the status is 1, not the 2 of a usage error.
  EXPECT_EQ(Run("--headless --frames 2 --data-dir " + folder.string() + " --plugin " +
                (folder / "missing.json").string()),
            1);
}

TEST_F(PlayTest, TheClockStartsAtTheGivenLocalTimeAndRunsOn) {
  // An ofstream does not create directories, so the folder must exist before the settings are
  // written.
  fs::create_directories(folder);
  const fs::path settings = folder / "minor.json";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(settings) << R"({"player": {"kind": "minor", "age": 15}})";
  ASSERT_EQ(Run("--headless --frames 60 --data-dir " + folder.string() + " --plugin " +
                settings.string() + " --clock \"2026-12-25 07:30\""),
            0);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The -1 in
  // tm_isdst lets mktime work out daylight saving time.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 25;
  local.tm_hour = 7;
  local.tm_min = 30;
  local.tm_isdst = -1;
  const auto start = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::ifstream file(folder / engine::CheatResistantClock::kFileName);
  long long micros = 0;
  ASSERT_TRUE(file >> micros) << "the clock keeps its latest instant in the data folder";
  const auto kept = std::chrono::system_clock::time_point(std::chrono::microseconds(micros));
  EXPECT_GE(kept, start);
  // The kept instant must fall from 07:30:00 up to, but not including, 07:31:00, which leaves room
  // for the 60 frames.
  EXPECT_LT(kept, start + std::chrono::minutes(1));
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
  // Only the size is checked, so this shows that a picture was written, not what is on it.
  EXPECT_GT(fs::file_size(picture), 1000u);
}

// A headless session of the scripted player is recorded and played again by the program; a
// replay file that is damaged on the way is refused with the reason, before anything starts.
TEST_F(PlayTest, ARecordedSessionReplaysAndADamagedReplayIsRefused) {
  // The two runs have separate data folders, so the replay does not start from what the recorded
  // session stored.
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
    // The inner block closes the input stream before the same file is rewritten.
    std::ifstream in(replay, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Flips a single bit of the middle byte, for example 0x41 to 0x61. The byte is sure to change
  // while the file keeps its length, so the damage is left for the checksum to find.
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
  std::ofstream(replay, std::ios::binary | std::ios::trunc) << bytes;
  const std::string output =
      Output("--headless --replay " + replay.string() + " --data-dir " + replayed.string());
  EXPECT_NE(output.find("the replay is refused: " + replay.string() +
                        ": the replay is damaged: its checksum does not match"),
            std::string::npos)
      << output;
  // The replay and the scripted player would both drive the game, so the pair counts as a usage
  // error.
  EXPECT_EQ(Run("--replay " + replay.string() + " --autoplay"), 2) << "two players at once";
}
