#include <string>

#include "E2eFixture.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayInput.h"
#include "engine/input/ReplayRecorder.h"

namespace {

class ReplayDeterminismTest : public E2eTest {};

}  // namespace

// A round played by the scripted player is recorded; played back twice on fresh data folders it
// leaves the same meshes, score, balance, stored keys and pencil files as the recorded run did.
TEST_F(ReplayDeterminismTest, ARecordedRoundReplaysToTheSameFinalState) {
  Autoplay player({.rounds = 1});
  engine::ReplayRecorder recorder(&player, kSeed, kClockStart);
  Start(Folder("recorded"), &recorder);
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  Step(120);  // the hand-over settles
  const std::uint64_t recorded = StateHash();
  const std::vector<std::uint8_t> file = engine::ReplayFile::Encode(recorder.replay());
  Stop();

  for (const char* run : {"first replay", "second replay"}) {
    std::string problem;
    auto replay = engine::ReplayFile::Decode(file, problem);
    ASSERT_TRUE(replay) << problem;
    ASSERT_EQ(replay->seed, kSeed);
    engine::ReplayInput input(std::move(*replay));
    // A different seed and a different clock at start: the replay brings its own.
    Start(Folder(run), &input, replay->seed);
    engine::HeadlessDriver driver;
    while (!input.finished()) {
      driver.SetFrameSeconds(input.nextFrameSeconds());
      driver.Step();
    }
    EXPECT_EQ(StateHash(), recorded) << run;
    Stop();
  }

  // The digest sees the random draws: the same touches under another seed throw other shavings.
  std::string problem;
  auto replay = engine::ReplayFile::Decode(file, problem);
  ASSERT_TRUE(replay);
  engine::ReplayInput input(std::move(*replay));
  Start(Folder("other seed"), &input, kSeed + 1);
  engine::HeadlessDriver driver;
  while (!input.finished()) {
    driver.SetFrameSeconds(input.nextFrameSeconds());
    driver.Step();
  }
  EXPECT_NE(StateHash(), recorded);
}
