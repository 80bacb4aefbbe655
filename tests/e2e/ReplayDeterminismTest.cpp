#include <string>

#include "E2eFixture.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayInput.h"
#include "engine/input/ReplayRecorder.h"

namespace {

class ReplayDeterminismTest : public E2eTest {};

}  // namespace

// A round played by the scripted player is recorded; played back twice on fresh data folders it
// leaves the same meshes, score, balance, stored keys and pencil files as the recorded run did,
// at the end of the round and in the middle of it, while shavings and dust are in the air.
TEST_F(ReplayDeterminismTest, ARecordedRoundReplaysToTheSameFinalState) {
  Autoplay player({.rounds = 1});
  engine::ReplayRecorder recorder(&player, kSeed, kClockStart);
  Start(Folder("recorded"), &recorder);
  // The middle of the round: the frame the lathe hands over to the result.
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Finish; }, 240.0));
  const std::size_t middle = recorder.replay().frames.size();
  const std::uint64_t recordedMiddle = StateHash();
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  Step(120);  // the shelf settles
  const std::uint64_t recorded = StateHash();
  const std::vector<std::uint8_t> file = engine::ReplayFile::Encode(recorder.replay());
  Stop();

  // Plays the file on a fresh folder under `seed`; the digests in the middle and at the end.
  const auto play = [&](const char* run, std::uint64_t seed) {
    std::string problem;
    auto replay = engine::ReplayFile::Decode(file, problem);
    EXPECT_TRUE(replay) << problem;
    engine::ReplayInput input(std::move(*replay));
    Start(Folder(run), &input, seed);
    engine::HeadlessDriver driver;
    std::pair<std::uint64_t, std::uint64_t> digests;
    for (std::size_t frame = 0; !input.finished(); ++frame) {
      if (frame == middle) {
        digests.first = StateHash();
      }
      driver.SetFrameSeconds(input.nextFrameSeconds());
      driver.Step();
    }
    digests.second = StateHash();
    Stop();
    return digests;
  };
  for (const char* run : {"first replay", "second replay"}) {
    const auto [inTheMiddle, atTheEnd] = play(run, kSeed);
    EXPECT_EQ(inTheMiddle, recordedMiddle) << run;
    EXPECT_EQ(atTheEnd, recorded) << run;
  }
  // The digest sees the random draws: the same touches under another seed throw other shavings.
  EXPECT_NE(play("other seed", kSeed + 1).first, recordedMiddle);
}
