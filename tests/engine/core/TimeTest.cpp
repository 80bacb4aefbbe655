/*
 * Checks how frames of a chosen length turn into game time, fixed steps and real time. A
 * StepCounter in the scene counts its FixedUpdate calls and records the delta seen in them; the
 * tests set scale and frame length, step the driver and read the Time statics. The driver supplies
 * the frame length, so expected values follow from frame count times frame length, after cap and
 * scale.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {
namespace {

// Counts fixed steps and what time looked like inside them.
class StepCounter : public Cloneable<StepCounter, Behaviour> {
 public:
  int steps = 0;
  std::vector<float> fixedDeltas;
  StepCounter() { AddFrameCalls(FrameCalls::FixedUpdate); }

 protected:
  void FixedUpdate() override {
    ++steps;
    fixedDeltas.push_back(Time::deltaTime());
  }
};

class Times : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    counter = &Scene::current().CreateGameObject("c").AddComponent<StepCounter>();
  }
  StepCounter* counter = nullptr;
};

struct StepCase {
  double frameSeconds;
  int frames;
  float timeScale;
  // After the first frame, which only starts the behaviour.
  int expectedSteps;
};

class FixedSteps : public Times, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, CatchUpWithGameTime) {
  const StepCase c = GetParam();
  driver.Step(1);
  // Drops steps from the first frame, so that the count covers the c.frames that follow.
  counter->steps = 0;
  Time::SetTimeScale(c.timeScale);
  driver.SetFrameSeconds(c.frameSeconds);
  driver.Step(c.frames);
  EXPECT_EQ(counter->steps, c.expectedSteps);
}

// The capped hitch holds 0.333 / 0.02 = 16.7 steps, and just the 16 whole ones run; at scale 0 no
// game time passes and no step is due.
INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps,
                         ::testing::Values(StepCase{0.02, 10, 1, 10},
                                           // Two frames per step at 100 fps.
                                           StepCase{0.01, 10, 1, 5},
                                           // Three steps in a 0.06 s frame.
                                           StepCase{0.06, 2, 1, 6},
                                           // Half speed: one step per two 0.02 s frames.
                                           StepCase{0.02, 10, 0.5f, 5},
                                           // A 2 s hitch counts as 0.333 s: 16 steps.
                                           StepCase{2.0, 1, 1, 16}, StepCase{0.02, 10, 0, 0}));

TEST_F(Times, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  driver.Step(5);
  const float frozenAt = Time::time();
  Time::SetTimeScale(0);
  // Five more frames bring the unscaled clocks to 10 * 0.02 = 0.2 s.
  driver.Step(5);
  EXPECT_EQ(Time::time(), frozenAt);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02f, 1e-7f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2f, 1e-6f);
  EXPECT_EQ(Time::frameCount(), 10);
}

TEST_F(Times, DeltaTimeIsCappedThenScaled) {
  Time::SetTimeScale(2);
  driver.SetFrameSeconds(1.0);
  driver.Step(1);
  // One second is cut to 0.333 s and then doubled to 0.667 s; scaling first would give 2 s, cut to
  // 0.333 s. The unscaled delta stays at the full second.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 2 * 0.33333334f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST_F(Times, TimeScaleSetDuringAFrameAppliesFromTheNextAndNegativeIsIgnored) {
  Time::SetTimeScale(-1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  driver.Step(1);
  Time::SetTimeScale(0.5f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  driver.Step(1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
  // 0.02 from the first frame at full speed and 0.01 from the second at half.
  EXPECT_FLOAT_EQ(Time::time(), 0.03f);
}

TEST_F(Times, FixedUpdateSeesTheFixedStep) {
  driver.SetFrameSeconds(0.05);
  driver.Step(3);
  ASSERT_FALSE(counter->fixedDeltas.empty());
  for (const float delta : counter->fixedDeltas) {
    EXPECT_EQ(delta, Time::fixedDeltaTime());
  }
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  // Three frames give 0.15 s, not a multiple of 0.02 s, so the fixed clock can trail game time but
  // must not pass it.
  EXPECT_LE(Time::fixedTime(), Time::time());
  EXPECT_FALSE(Time::inFixedTimeStep());
  EXPECT_EQ(Time::targetFrameRate(), -1);
}

// Reads the real clock twice with a pause between and no frame stepped: true if it moved.
bool RealClockRunsLive() {
  const float before = Time::realtimeSinceStartup();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return Time::realtimeSinceStartup() > before;
}

TEST(HeadlessClock, RealClockRunsLiveAgainOnceTheLastDriverIsGone) {
  // No fixture prepares this test, so it resets the loop itself; the 0.1 s expected below counts
  // from zero.
  Loop::Reset();
  {
    HeadlessDriver outer(0.02);
    outer.Step(5);
    EXPECT_FALSE(RealClockRunsLive());
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.1f, 1e-6f);
    // A temporary driver: it is gone at the semicolon, while outer is still alive.
    HeadlessDriver().Step();
    EXPECT_FALSE(RealClockRunsLive());  // the outer driver still steps it
  }
  EXPECT_TRUE(RealClockRunsLive());
  Loop::Reset();
}

}  // namespace
}  // namespace engine::testing
