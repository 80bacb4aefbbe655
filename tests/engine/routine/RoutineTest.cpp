/*
 * Checks at which point of a frame a waiting routine resumes, and what ends it early. The host's
 * callbacks, the render hook and the routines write a letter or word with the frame number into
 * one journal, so the order of entries is the order of events: U2 followed by R2 is a routine
 * resumed right after frame 2's Update. The driver advances whole frames, and the tests read the
 * journal through filters. StartRoutine runs the body up to its first wait, so earlier notes carry
 * the frame it was started in.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

// Points at the running test's log. It is global so that free coroutines and the render hook can
// reach it, and it is set only between SetUp and TearDown; Note() does not check for null.
Journal* journal = nullptr;

void Note(const std::string& what) {
  journal->push_back(what + std::to_string(Time::frameCount()));
}

// Notes each per-frame call, and in its first Update starts the routine it was given.
class Host : public Cloneable<Host, Behaviour> {
 public:
  std::function<Routine()> first;
  RoutineHandle started;
  Host() { AddFrameCalls(FrameCalls::Update | FrameCalls::LateUpdate | FrameCalls::FixedUpdate); }

 protected:
  void FixedUpdate() override { Note("F"); }
  void Update() override {
    Note("U");
    if (first) {
      // The function is taken out of the member before it is called, so later Updates find it
      // empty and the routine starts once.
      started = StartRoutine(std::exchange(first, {})());
    }
  }
  void LateUpdate() override { Note("L"); }
};

Routine AfterNextFrame() {
  co_await NextFrame{};
  Note("R");
}
Routine AfterSeconds(float seconds) {
  co_await Seconds{seconds};
  Note("R");
}
Routine AfterRealSeconds(float seconds) {
  co_await RealSeconds{seconds};
  Note("R");
}
Routine AfterFixedStep() {
  co_await FixedStep{};
  Note("R");
}
Routine AfterEndOfFrame() {
  co_await EndOfFrame{};
  Note("R");
}
Routine WhileFalse() {
  co_await While{[] { return false; }};
  Note("R");
}
// Captures the frame by value, as the condition is called again in later frames.
Routine UntilFrame(int frame) {
  co_await Until{[frame] { return Time::frameCount() >= frame; }};
  Note("R");
}
Routine Forever() {
  for (;;) {
    co_await NextFrame{};
    Note("R");
  }
}

// Joins the engine fixture to the journal. The render hook is removed before the engine is torn
// down and the journal pointer is cleared last, so a note written during teardown still has
// somewhere to go.
class Routines : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal = &log;
    Loop::SetRenderHook([] { Note("D"); });
  }
  void TearDown() override {
    Loop::SetRenderHook(nullptr);
    EngineTest::TearDown();
    journal = nullptr;
  }

  // The start function is set before any frame has run, so the host's first Update already sees
  // it.
  Host& MakeHost(std::function<Routine()> first = {}) {
    Host& host = Scene::current().CreateGameObject("host").AddComponent<Host>();
    host.first = std::move(first);
    return host;
  }

  // The journal entry just before each resumption, e.g. "U2R2".
  std::vector<std::string> Resumptions() const {
    std::vector<std::string> out;
    // Starts at 1 because a resumption is reported together with the entry before it.
    for (std::size_t i = 1; i < log.size(); ++i) {
      if (log[i][0] == 'R') {
        out.push_back(log[i - 1] + log[i]);
      }
    }
    return out;
  }

  // Matches the first letter alone, so 'c' picks up both "child" and "childEnd". Words noted by a
  // routine need distinct first letters if a test is to tell them apart.
  Journal Marks(char kind) const {
    Journal out;
    for (const std::string& entry : log) {
      if (entry[0] == kind) {
        out.push_back(entry);
      }
    }
    return out;
  }

  Journal log;
};

struct WaitCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  Routine (*make)();
  // The entry before the resumption and the resumption: U = Update, F = FixedUpdate,
  // D = render, with the frame number. Started in frame 1's Update.
  std::vector<std::string> expected;
};

class WaitSlot : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSlot, ResumesInItsSlotOfTheRightFrame) {
  MakeHost([] { return GetParam().make(); });
  // The latest resumption expected in the table is in frame 4, so five frames cover all the cases.
  driver.Step(5);
  EXPECT_EQ(Resumptions(), GetParam().expected);
}

// Frame 1 has no fixed step left once its Update starts the routine, so that wait ends in frame 2.
// The end of frame 1 is still ahead, so that one resumes in the same frame, right after rendering.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitSlot,
    ::testing::Values(WaitCase{"NextFrame", [] { return AfterNextFrame(); }, {"U2R2"}},
                      // A zero wait still waits for the next frame.
                      WaitCase{"ZeroSeconds", [] { return AfterSeconds(0); }, {"U2R2"}},
                      // Started at t = 0.02: due at 0.07, reached in frame 4 (t = 0.08).
                      WaitCase{"Seconds", [] { return AfterSeconds(0.05f); }, {"U4R4"}},
                      WaitCase{"RealSeconds", [] { return AfterRealSeconds(0.05f); }, {"U4R4"}},
                      WaitCase{"FixedStep", [] { return AfterFixedStep(); }, {"F2R2"}},
                      WaitCase{"EndOfFrame", [] { return AfterEndOfFrame(); }, {"D1R1"}},
                      // A condition that is already met does not wait at all.
                      WaitCase{"WhileAlreadyFalse", [] { return WhileFalse(); }, {"U1R1"}},
                      WaitCase{"Until", [] { return UntilFrame(3); }, {"U3R3"}}),
    [](const ::testing::TestParamInfo<WaitCase>& c) { return std::string(c.param.name); });

TEST_F(Routines, GameSecondsNeverEndAtTimeScaleZeroButRealSecondsDo) {
  Host& host = MakeHost();
  Time::SetTimeScale(0);
  // The routines start after frame 1 with game time standing still. Real time passes the 0.01
  // seconds by the next frame, hence U2R2, while the game wait gets no nearer in ten frames.
  driver.Step(1);
  const RoutineHandle game = host.StartRoutine(AfterSeconds(0.01f));
  host.StartRoutine(AfterRealSeconds(0.01f));
  driver.Step(10);
  EXPECT_TRUE(game.IsRunning());
  EXPECT_EQ(Resumptions(), std::vector<std::string>{"U2R2"});
}

TEST_F(Routines, DeactivationAndDestructionStopThemButDisablingDoesNot) {
  Host& host = MakeHost();
  const RoutineHandle a = host.StartRoutine(Forever());
  host.SetEnabled(false);
  driver.Step(2);
  EXPECT_TRUE(a.IsRunning());
  EXPECT_EQ(Marks('R'), (Journal{"R1", "R2"}));

  // Kept as a reference of its own because the host is destroyed further down while its object
  // lives on.
  GameObject& object = host.gameObject();
  object.SetActive(false);
  EXPECT_FALSE(a.IsRunning());
  object.SetActive(true);
  driver.Step(1);
  EXPECT_EQ(Marks('R').size(), 2u);  // it does not come back with the object

  const RoutineHandle b = host.StartRoutine(Forever());
  // Counted before the destruction, so that an unchanged count shows the second routine never
  // resumed.
  const std::size_t resumed = Marks('R').size();
  // Destroying the component ends its routines at once, not at the end of the frame.
  Destroy(host);
  EXPECT_FALSE(b.IsRunning());
  driver.Step(1);
  EXPECT_EQ(Marks('R').size(), resumed);
  EXPECT_EQ(object.GetComponent<Host>(), nullptr);
}

TEST_F(Routines, StopEndsOneOrAllOfTheOwnersRoutines) {
  Host& host = MakeHost();
  Host& other = MakeHost();
  const RoutineHandle a = host.StartRoutine(Forever());
  const RoutineHandle b = host.StartRoutine(Forever());
  other.StopRoutine(a);  // not its routine
  EXPECT_TRUE(a.IsRunning());
  host.StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  host.StopAllRoutines();
  EXPECT_FALSE(b.IsRunning());
  driver.Step(1);
  // Both were stopped before the first frame, so neither got past its first wait.
  EXPECT_TRUE(Marks('R').empty());
}

Routine Child(int frames) {
  Note("child");
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame{};
  }
  Note("childEnd");
}

Routine Parent(int childFrames) {
  // The child runs as part of this wait, and the parent goes on in the same frame in which the
  // child ends.
  co_await Child(childFrames);
  Note("parent");
}

TEST_F(Routines, AwaitingARoutineResumesWhenItEnds) {
  Host& host = MakeHost();
  host.StartRoutine(Parent(2));
  driver.Step(3);
  // The child starts in frame 0, inside StartRoutine, and its two waits end in frames 1 and 2.
  EXPECT_EQ(Marks('c'), (Journal{"child0", "childEnd2"}));
  EXPECT_EQ(Marks('p'), (Journal{"parent2"}));

  // Three frames have passed, so the notes of the second run carry the number 3.
  log.clear();
  // A routine that ends without waiting lets the caller go on at once.
  host.StartRoutine(Parent(0));
  EXPECT_EQ(Marks('c'), (Journal{"child3", "childEnd3"}));
  EXPECT_EQ(Marks('p'), (Journal{"parent3"}));
}

Routine StopsItself(Behaviour* self) {
  Note("before");
  // Stops the routine while it is running. Its body cannot be cut off in mid-step, so the end
  // takes effect at the co_await.
  self->gameObject().SetActive(false);
  Note("after");  // the routine runs on to its next wait and ends there
  co_await NextFrame{};
  Note("never");
}

TEST_F(Routines, ARoutineThatDeactivatesItsObjectEndsAtItsNextWait) {
  Host& host = MakeHost();
  const RoutineHandle h = host.StartRoutine(StopsItself(&host));
  // The first wait is reached inside StartRoutine, so the handle it returns is already finished.
  EXPECT_FALSE(h.IsRunning());
  // Made active again so that a routine that had survived would get its chance to resume and note
  // "never".
  host.gameObject().SetActive(true);
  driver.Step(2);
  EXPECT_EQ(Marks('a'), (Journal{"after0"}));
  EXPECT_TRUE(Marks('n').empty());
}

TEST_F(Routines, AnInactiveObjectCannotStartOne) {
  Host& host = MakeHost();
  host.gameObject().SetActive(false);
  LogCapture capture;
  // A refused start returns an empty handle, which tests as false, and logs one line.
  EXPECT_FALSE(host.StartRoutine(Forever()));
  EXPECT_EQ(capture.lines().size(), 1u);
}

Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEnds) {
  Host& host = MakeHost();
  const RoutineHandle h = host.StartRoutine(Throws());
  LogCapture capture;
  // The exception comes out in the first frame and must not escape the step. The second frame
  // shows that the ended routine is not resumed and logs nothing more.
  driver.Step(2);
  EXPECT_FALSE(h.IsRunning());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
