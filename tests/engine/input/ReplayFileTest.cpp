/*
 * Checks that a replay survives its byte format and drives the loop again. A small hand-made
 * replay is encoded, decoded and compared field by field; damaged or edited versions of it must be
 * refused with a message that names the cause. The last test runs the whole chain: scripted input
 * passes through a recorder while a headless driver steps the loop, the recording goes through
 * Encode and Decode, and a second run fed from it must observe the same state. Loop, Time and
 * Input are reached through static calls, so that test resets the loop around its runs and
 * detaches its sources at the end.
 */
#include "engine/input/ReplayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayInput.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/input/ScriptedInput.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::Replay;
using engine::ReplayFile;
using Type = InputEvent::Type;

Replay Sample() {
  Replay replay;
  // Uses all 64 bits, so a seed cut to 32 bits on the way would not compare equal.
  replay.seed = 0x0123456789ABCDEFu;
  replay.wallClockMicroseconds = -1234567;  // before 1970 still reads back
  // The counts 2 + 0 + 1 must add up to the three events below, or Decode refuses the replay. The
  // middle frame shows that zero seconds and zero events are both valid.
  replay.frames = {{1.0 / 60.0, 2}, {0.0, 0}, {0.25, 1}};
  InputEvent size;
  size.type = Type::ScreenSize;
  size.width = 540;
  size.height = 960;
  // The negative y must read back as well: a position below the screen is accepted, while an
  // infinite one is refused further down.
  replay.events = {size, InputEvent::Pointer(Type::TouchDown, 3, {12.5f, -4.0f}),
                   InputEvent::OfKey(Type::KeyDown, Key::Escape)};
  return replay;
}

void ExpectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.wallClockMicroseconds, b.wallClockMicroseconds);
  // ASSERT leaves this helper when the sizes differ, so the loop never indexes past the shorter
  // list.
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    // Exact comparison of doubles on purpose: playback has to reproduce times bit for bit, so a
    // rounded value counts as a failure.
    EXPECT_EQ(a.frames[i].seconds, b.frames[i].seconds) << i;
    EXPECT_EQ(a.frames[i].eventCount, b.frames[i].eventCount) << i;
  }
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    EXPECT_EQ(a.events[i].type, b.events[i].type) << i;
    EXPECT_EQ(a.events[i].id, b.events[i].id) << i;
    EXPECT_EQ(a.events[i].position, b.events[i].position) << i;
    EXPECT_EQ(a.events[i].key, b.events[i].key) << i;
    EXPECT_EQ(a.events[i].width, b.events[i].width) << i;
    EXPECT_EQ(a.events[i].height, b.events[i].height) << i;
  }
}

// Decodes bytes that must be rejected and hands back the text Decode left in problem. If they are
// accepted, the failure is recorded here and the caller goes on to compare whatever text there is.
std::string Refusal(const std::vector<std::uint8_t>& bytes) {
  std::string problem;
  const auto decoded = ReplayFile::Decode(bytes, problem);
  EXPECT_FALSE(decoded) << "accepted";
  return problem;
}

}  // namespace

TEST(ReplayFileTest, AReplayReadsBackAsItWasWritten) {
  const Replay sample = Sample();
  std::string problem;
  const auto decoded = ReplayFile::Decode(ReplayFile::Encode(sample), problem);
  ASSERT_TRUE(decoded) << problem;
  ExpectSame(sample, *decoded);

  // A replay without frames or events is valid, not an error.
  const Replay empty;
  const auto none = ReplayFile::Decode(ReplayFile::Encode(empty), problem);
  ASSERT_TRUE(none) << problem;
  EXPECT_TRUE(none->frames.empty());
}

TEST(ReplayFileTest, ADamagedFileIsRefusedWithTheReason) {
  const std::vector<std::uint8_t> good = ReplayFile::Encode(Sample());
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* says;
  };
  // The edit happens before encoding, so the checksum fits the bad value and Decode gets as far as
  // checking the contents. Cases that change finished bytes stop at the version or the checksum
  // instead.
  const auto edited = [&](const std::function<void(Replay&)>& edit) {
    Replay replay = Sample();
    edit(replay);
    return ReplayFile::Encode(replay);
  };
  const Case cases[] = {
      {"empty", [] { return std::vector<std::uint8_t>{}; }, "not a replay file"},
      {"foreign", [] { return std::vector<std::uint8_t>(64, 'x'); }, "not a replay file"},
      {"only the magic", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 8); },
       "cut short"},
      {"newer version",
       [&] {
         auto bytes = good;
         // The checksum is left stale here, yet the version must be the reason given: it has to be
         // checked first, so that a file from a newer format is not reported as damaged.
         bytes[8] = 2;
         return bytes;
       },
       "replay version 2 is not one this game reads"},
      {"one bit flipped",
       [&] {
         auto bytes = good;
         bytes[40] ^= 0x10;
         return bytes;
       },
       "checksum does not match"},
      {"a frame more than it lists",
       [&] {
         auto bytes = good;
         // The sample has three frames. The expected text is the checksum's, so a wrong count is
         // caught before it is used to read frames.
         bytes[28] = 4;
         return bytes;
       },
       "checksum does not match"},
      {"last frame cut off",
       [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 30); },
       "checksum does not match"},
      {"frame time not a number",
       [&] { return edited([](Replay& r) { r.frames[1].seconds = std::nan(""); }); },
       "frame 1 of the replay has a real time outside"},
      {"negative frame time",
       [&] { return edited([](Replay& r) { r.frames[0].seconds = -0.01; }); },
       "frame 0 of the replay has a real time outside"},
      {"counts that disagree",
       [&] { return edited([](Replay& r) { r.frames[2].eventCount = 0; }); },
       "the replay's frames hold 2 events, not the 3 it lists"},
      {"unknown event type",
       [&] { return edited([](Replay& r) { r.events[1].type = static_cast<Type>(99); }); },
       "event 1 of the replay has an unknown type 99"},
      {"unknown key",
       [&] { return edited([](Replay& r) { r.events[2].key = static_cast<Key>(250); }); },
       "event 2 of the replay names no key"},
      {"infinite position",
       [&] {
         return edited(
             [](Replay& r) { r.events[1].position.x = std::numeric_limits<float>::infinity(); });
       },
       "event 1 of the replay lies outside any screen"},
      {"negative screen", [&] { return edited([](Replay& r) { r.events[0].width = -5; }); },
       "event 0 of the replay has a screen size outside"},
  };
  // Only a part of each message is searched for, so its remaining wording can change without
  // breaking the table. The case's label is printed on failure.
  for (const Case& c : cases) {
    const std::string problem = Refusal(c.bytes());
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(ReplayFileTest, AMissingFileIsNamedInTheRefusal) {
  std::string problem;
  EXPECT_FALSE(ReplayFile::Load("no/such/replay.rpl", problem));
  EXPECT_NE(problem.find("no/such/replay.rpl cannot be read"), std::string::npos) << problem;
}

// What the recorder kept, played back through the loop with its frame times, gives the loop the
// same input in the same frames and the same times to the last bit.
TEST(ReplayFileTest, ARecordedRunPlaysBackFrameForFrame) {
  engine::Loop::Reset();
  engine::ScriptedInput script;
  script.Press(2, {10, 20}).Drag(3, 6, {10, 20}, {40, 80}).Release(7, {40, 80});
  script.KeyDown(4, Key::Space).KeyUp(5, Key::Space);
  // Uneven on purpose: 1/3 has no exact binary form, so a time stored with fewer digits would show
  // up in the exact comparison at the end.
  const double times[] = {0.016, 0.0171, 0.5, 0.001, 1.0 / 3.0, 0.02, 0.016, 0.03};

  struct Seen {
    double time;
    glm::vec3 mouse;
    bool button;
    bool space;
  };
  // Steps eight frames with a fresh driver and notes after each step what a script would see. The
  // frame time is set before Step because it belongs to the frame about to run; in playback this
  // also asks the replay for the time before the frame consumes its events.
  const auto run = [&](const std::function<double(int)>& frameSeconds) {
    std::vector<Seen> seen;
    engine::HeadlessDriver driver;
    for (int i = 0; i < 8; ++i) {
      driver.SetFrameSeconds(frameSeconds(i));
      driver.Step();
      seen.push_back({engine::Time::unscaledTimeAsDouble(), engine::Input::mousePosition(),
                      engine::Input::GetMouseButton(0), engine::Input::GetKey(Key::Space)});
    }
    return seen;
  };

  // The recorder wraps the script and is itself the input source, so the loop sees the script's
  // events while they are being kept.
  engine::ReplayRecorder recorder(&script, 42, 1700000000000000);
  engine::Input::SetSource(&recorder);
  const std::vector<Seen> recorded = run([&](int i) { return times[i]; });
  std::string problem;
  auto replay = ReplayFile::Decode(ReplayFile::Encode(recorder.replay()), problem);
  ASSERT_TRUE(replay) << problem;
  EXPECT_EQ(replay->seed, 42u);
  ASSERT_EQ(replay->frames.size(), 8u);

  // Brings the loop back to its starting state; otherwise the second run's clock would continue
  // from the first and no time would match.
  engine::Loop::Reset();
  // The decoded replay is moved from here, which is why its seed and frame count are checked
  // above.
  engine::ReplayInput input(std::move(*replay));
  engine::Input::SetSource(&input);
  const std::vector<Seen> played = run([&](int) { return input.nextFrameSeconds(); });
  EXPECT_TRUE(input.finished());
  // Both sources are locals of this test, so the static Input must let go of them before they are
  // destroyed.
  engine::Input::SetSource(nullptr);
  engine::Loop::Reset();
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(played[i].time, recorded[i].time) << i;
    EXPECT_EQ(played[i].mouse, recorded[i].mouse) << i;
    EXPECT_EQ(played[i].button, recorded[i].button) << i;
    EXPECT_EQ(played[i].space, recorded[i].space) << i;
  }
}
