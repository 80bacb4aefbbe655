/*
 * Steps the coroutine holder frame by frame and checks when its callbacks run: after frames,
 * seconds, a fixed step, the end of a frame, a failed condition, an engine wait, an animation or
 * an image download. Most tests start a wait, step the driver and compare the steps taken with an
 * expected count. Waits started through the same RoutineHandle replace one another. A changed time
 * scale applies from the next frame, so the tests step once before they start a wait that depends
 * on it.
 */
#include "services/extensions/CoroutinesHolder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/routine/RoutineScheduler.h"
#include "services/ServicesFixture.h"

namespace services::testing {
namespace {

using engine::RoutineHandle;

class CoroutinesHolderTest : public ServicesTest {
 protected:
  CoroutinesHolder& holder() { return CoroutinesHolder::Instance(); }

  // Steps one frame at a time until the callback has run; the number of frames it took, or
  // nullopt when it did not run within the limit. 0 means it ran inside the starting call.
  std::optional<int> FramesUntil(const bool& ran, int limit = 200) {
    // The flag is checked before the step, so the result equals the steps already made: a callback
    // run in the third step gives 3. With the default limit the last check comes after 200 steps.
    for (int frame = 0; frame <= limit; ++frame) {
      if (ran) {
        return frame;
      }
      driver.Step();
    }
    return std::nullopt;
  }
};

struct FrameCase {
  int frameCount;
  int expectedFrames;  // 0: inside the call
};

class FrameWait : public CoroutinesHolderTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameWait, PlainAndGenericFormsCountFramesOneAtATime) {
  const FrameCase c = GetParam();
  bool plain = false;
  holder().AfterFrames(c.frameCount, [&] { plain = true; });
  EXPECT_EQ(FramesUntil(plain), c.expectedFrames);

  int received = 0;
  bool generic = false;
  holder().AfterFrames<int>(
      c.frameCount,
      [&](int value) {
        received = value;
        generic = true;
      },
      7);
  EXPECT_EQ(FramesUntil(generic), c.expectedFrames);
  EXPECT_EQ(received, 7);
}

// Counts of zero and below don't wait: -2 and 0 both run inside the call, while 3 runs in the
// third step.
INSTANTIATE_TEST_SUITE_P(Counts, FrameWait,
                         ::testing::Values(FrameCase{-2, 0}, FrameCase{0, 0}, FrameCase{1, 1},
                                           FrameCase{3, 3}));

TEST_F(CoroutinesHolderTest, NextFrameIsAOneFrameWaitInEveryForm) {
  bool statics = false;
  bool generic = false;
  RoutineHandle pointer;
  bool pointed = false;
  CoroutinesHolder::NextFrame([&] { statics = true; });
  // The flag is set from the passed value, so it turns true only if the callback ran and got its
  // argument.
  holder().NextFrame<bool>([&](bool value) { generic = value; }, true);
  CoroutinesHolder::NextFrame(pointer, [&] { pointed = true; });
  EXPECT_FALSE(statics || generic || pointed);
  EXPECT_NE(pointer, RoutineHandle{});
  driver.Step();
  EXPECT_TRUE(statics && generic && pointed);
}

struct SecondsCase {
  const char* form;
  float seconds;
  float timeScale;
  std::optional<int> expectedFrames;  // 0: inside the call; nullopt: not within 200 frames
};

class SecondsWait : public CoroutinesHolderTest,
                    public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsWait, ResumesOnTheFirstFrameThatReachedTheTime) {
  const SecondsCase c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  driver.Step();  // the scale applies from the next frame
  bool ran = false;
  const std::string form = c.form;
  // The form picks the clock and the overload: "game" follows the time scale, "real" ignores it,
  // and other text takes the overload that passes a value to its callback.
  if (form == "game") {
    holder().AfterSeconds(c.seconds, [&] { ran = true; });
  } else if (form == "real") {
    holder().AfterRealSeconds(c.seconds, [&] { ran = true; });
  } else {
    holder().AfterSeconds<int>(
        c.seconds, [&](int) { ran = true; }, 0);
  }
  EXPECT_EQ(FramesUntil(ran), c.expectedFrames);
}

// The counts fit a frame of 0.02 s, in which 0.1 s takes 5 steps. At zero or negative seconds the
// plain forms run inside the call, but the generic one still waits one frame. With a time scale of
// 0 the game wait passes the 200-frame limit, while the real one still takes 5.
INSTANTIATE_TEST_SUITE_P(
    Forms, SecondsWait,
    ::testing::Values(SecondsCase{"game", 0.0f, 1.0f, 0}, SecondsCase{"game", -1.0f, 1.0f, 0},
                      SecondsCase{"real", 0.0f, 1.0f, 0}, SecondsCase{"generic", 0.0f, 1.0f, 1},
                      SecondsCase{"generic", -1.0f, 1.0f, 1}, SecondsCase{"game", 0.1f, 1.0f, 5},
                      SecondsCase{"real", 0.1f, 1.0f, 5}, SecondsCase{"generic", 0.1f, 1.0f, 5},
                      SecondsCase{"game", 0.1f, 0.0f, std::nullopt},
                      SecondsCase{"real", 0.1f, 0.0f, 5}));

TEST_F(CoroutinesHolderTest, EndOfFrameAndFixedStepWaitForTheirPasses) {
  bool endOfFrame = false;
  int fixed = 0;
  holder().EndOfFrame([&] { endOfFrame = true; });
  holder().OnFixedUpdate<int>([&](int value) { fixed = value; }, 4);
  EXPECT_FALSE(endOfFrame);
  EXPECT_EQ(fixed, 0);
  driver.Step();
  EXPECT_TRUE(endOfFrame);
  EXPECT_EQ(fixed, 4);

  // No fixed step happens while the game is paused.
  engine::Time::SetTimeScale(0.0f);
  // The scale of 0 takes effect with this step; a wait started earlier could still meet a fixed
  // step.
  driver.Step();
  bool paused = true;
  holder().OnFixedUpdate([&] { paused = false; });
  driver.Step(10);
  EXPECT_TRUE(paused);
}

TEST_F(CoroutinesHolderTest, EmptyCallbacksStartNothingExceptTheConditionWait) {
  // Some of the forms below are called without looking at a handle, so the count of running
  // routines shows that they started nothing.
  const int before = engine::detail::RoutineScheduler::runningCount();
  EXPECT_EQ(holder().AfterFrames(3, nullptr), RoutineHandle{});
  EXPECT_EQ(holder().AfterSeconds(1.0f, nullptr), RoutineHandle{});
  EXPECT_EQ(holder().AfterRealSeconds(1.0f, nullptr), RoutineHandle{});
  holder().EndOfFrame(nullptr);
  holder().OnFixedUpdate(nullptr);
  holder().AfterFrames<int>(3, nullptr, 1);
  holder().AfterSeconds<int>(1.0f, nullptr, 1);
  EXPECT_EQ(CoroutinesHolder::NextFrame(nullptr), RoutineHandle{});
  EXPECT_EQ(CoroutinesHolder::AfterYieldInstruction(engine::Seconds{1.0f}, nullptr),
            RoutineHandle{});
  EXPECT_EQ(engine::detail::RoutineScheduler::runningCount(), before);

  bool holds = true;
  RoutineHandle pointer;
  // This wait starts even without a callback and runs while the condition holds; once it fails,
  // the routine just ends.
  CoroutinesHolder::AfterConditionInvalid(
      pointer, [&] { return holds; }, nullptr);
  EXPECT_TRUE(pointer.IsRunning());
  holds = false;
  driver.Step();
  EXPECT_FALSE(pointer.IsRunning());
}

TEST_F(CoroutinesHolderTest, ARoutinePointerKeepsOnlyItsNewestRoutine) {
  RoutineHandle pointer;
  CoroutinesHolder::Stop(pointer);  // nothing to stop
  EXPECT_EQ(pointer, RoutineHandle{});

  std::vector<std::string> ran;
  CoroutinesHolder::AfterSeconds(pointer, 0.1f, [&] { ran.push_back("first"); });
  const RoutineHandle first = pointer;
  CoroutinesHolder::AfterRealSeconds(pointer, 0.1f, [&] { ran.push_back("second"); });
  EXPECT_FALSE(first.IsRunning());
  EXPECT_NE(pointer, first);
  // Ten steps are twice what 0.1 s needs, so the first callback would show up here if its routine
  // had not been stopped.
  driver.Step(10);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});

  // A finished routine leaves its handle until the next Stop, which clears it harmlessly.
  EXPECT_NE(pointer, RoutineHandle{});
  EXPECT_FALSE(pointer.IsRunning());
  CoroutinesHolder::Stop(pointer);
  EXPECT_EQ(pointer, RoutineHandle{});

  CoroutinesHolder::AfterSeconds(pointer, 0.1f, [&] { ran.push_back("stopped"); });
  CoroutinesHolder::Stop(pointer);
  EXPECT_EQ(pointer, RoutineHandle{});
  driver.Step(10);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(CoroutinesHolderTest, ACallbackInsideTheStartThatReArmsThePointerKeepsTheNewerRoutine) {
  RoutineHandle pointer;
  bool later = false;
  // With 0 seconds the outer callback runs inside the outer call, and the inner start fills
  // pointer before that call returns. The outer call must then leave the handle alone: writing its
  // own finished routine there would lose track of the 0.1 s wait.
  CoroutinesHolder::AfterSeconds(
      pointer, 0.0f, [&] { CoroutinesHolder::AfterSeconds(pointer, 0.1f, [&] { later = true; }); });
  EXPECT_TRUE(pointer.IsRunning());
  driver.Step(5);
  EXPECT_TRUE(later);
}

TEST_F(CoroutinesHolderTest, RunRestartsThroughThePointer) {
  RoutineHandle pointer;
  std::vector<int> ticks;
  int started = 0;
  // The body reaches its captures through the closure, so the factory has to outlive the routines
  // it makes. The local run belongs to one routine and marks which start wrote a tick.
  const CoroutinesHolder::RoutineFactory factory = [&]() -> engine::Routine {
    const int run = ++started;
    for (;;) {
      ticks.push_back(run);
      co_await engine::NextFrame{};
    }
  };
  // Run goes as far as the first co_await at once, so it writes 1 here and the step writes 1
  // again. The second Run stops that routine and writes 2, and its step another 2.
  CoroutinesHolder::Run(pointer, factory);
  driver.Step();
  CoroutinesHolder::Run(pointer, factory);
  driver.Step();
  EXPECT_EQ(ticks, (std::vector<int>{1, 1, 2, 2}));
  CoroutinesHolder::Stop(pointer);
  driver.Step();
  EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(CoroutinesHolderTest, TheConditionIsCheckedAtOnceAndThenOncePerFrame) {
  bool ranAtOnce = false;
  RoutineHandle pointer;
  CoroutinesHolder::AfterConditionInvalid(
      pointer, [] { return false; }, [&] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce);

  int checks = 0;
  bool ran = false;
  // The first check happens in the call and counts as 1. The steps make checks 2, 3 and 4, and 4 <
  // 4 is false, so the callback runs in the third step.
  CoroutinesHolder::AfterConditionInvalid(
      pointer, [&] { return ++checks < 4; }, [&] { ran = true; });
  EXPECT_EQ(FramesUntil(ran), 3);
  EXPECT_EQ(checks, 4);
}

TEST_F(CoroutinesHolderTest, AfterYieldInstructionWaitsForAnyEngineWait) {
  bool afterSeconds = false;
  CoroutinesHolder::AfterYieldInstruction(engine::Seconds{0.1f}, [&] { afterSeconds = true; });
  EXPECT_EQ(FramesUntil(afterSeconds), 5);

  bool afterChild = false;
  auto child = []() -> engine::Routine {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  };
  RoutineHandle pointer;
  // A child routine is itself a wait: its two NextFrame waits take two steps, and the callback
  // runs in the step that ends it.
  CoroutinesHolder::AfterYieldInstruction(pointer, child(), [&] { afterChild = true; });
  EXPECT_EQ(FramesUntil(afterChild), 2);
}

struct AnimationCase {
  float length;
  float completion;
  engine::Animator::UpdateMode mode;
  float timeScale;
  std::optional<int> expectedFrames;
};

class AnimationWait : public CoroutinesHolderTest,
                      public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationWait, WaitsForTheShareOfTheNewStateOnItsClock) {
  const AnimationCase c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  driver.Step();
  auto& animator =
      engine::Scene::current().CreateGameObject("Chest").AddComponent<engine::Animator>();
  // At 0.02 s a frame, 10 s takes 500 frames, so a full wait measured on this state instead of
  // "Open" would pass the 200-frame limit.
  animator.AddState("Idle", 10.0f);
  animator.AddState("Open", c.length);
  animator.SetUpdateMode(c.mode);
  bool ran = false;
  CoroutinesHolder::AfterNewAnimationComplete(animator, c.completion, [&] { ran = true; });
  // The length is read a frame later, from the state entered meanwhile.
  animator.Play("Open");
  EXPECT_EQ(FramesUntil(ran), c.expectedFrames);
}

using Mode = engine::Animator::UpdateMode;
// Half of 0.5 s is 0.25 s, or 12.5 frames of 0.02 s, so it ends in the 13th. A zero length or
// share still costs one frame. With a time scale of 0 a Normal animator doesn't finish within the
// limit, while an UnscaledTime one does.
INSTANTIATE_TEST_SUITE_P(
    States, AnimationWait,
    ::testing::Values(AnimationCase{0.5f, 1.0f, Mode::Normal, 1.0f, 25},
                      AnimationCase{0.5f, 0.5f, Mode::Normal, 1.0f, 13},
                      AnimationCase{0.5f, 0.0f, Mode::Normal, 1.0f, 1},
                      AnimationCase{0.0f, 1.0f, Mode::Normal, 1.0f, 1},
                      AnimationCase{0.5f, 1.0f, Mode::Normal, 0.0f, std::nullopt},
                      AnimationCase{0.5f, 1.0f, Mode::UnscaledTime, 0.0f, 26}));

TEST_F(CoroutinesHolderTest, TheAnimationWaitEndsQuietlyWhenItsAnimatorIsGoneBeforeItIsRead) {
  auto& animator =
      engine::Scene::current().CreateGameObject("Chest").AddComponent<engine::Animator>();
  animator.AddState("Open", 0.5f);
  bool ran = false;
  RoutineHandle pointer;
  CoroutinesHolder::AfterNewAnimationComplete(pointer, animator, [&] { ran = true; });
  // A change of scene takes the animator at once and keeps the holder.
  engine::Scene::current().Unload();
  ASSERT_TRUE(pointer.IsRunning());
  // Forty steps are more than the 25 that 0.5 s needs, so a callback that merely came late would
  // still be caught.
  driver.Step(40);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(pointer.IsRunning());
}

// A picture download: the callback's calls, stepped until the request is delivered.
class ImageDownload : public CoroutinesHolderTest {
 protected:
  // Requests are shut down before the folder they read from is deleted. remove_all accepts a
  // folder that was never made, as in the test that writes no file.
  void TearDown() override {
    engine::WebRequest::Shutdown();
    std::filesystem::remove_all(folder_);
    CoroutinesHolderTest::TearDown();
  }

  // Requests finish in real time, hence the sleep between steps; the cap of 10000 rounds, at least
  // 20 s, ends the loop if one hangs. The last step gives the routine a frame to resume once
  // nothing is pending.
  void StepUntilDelivered() {
    for (int frame = 0; frame < 10000 && engine::WebRequest::pending() > 0; ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      driver.Step();
    }
    driver.Step();
  }

  std::string WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::filesystem::create_directories(folder_);
    const auto path = folder_ / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a request can open the URL.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return "file://" + path.string();
  }

  std::vector<std::shared_ptr<engine::Sprite>> received;
  // Null sprites are stored too, so the size of received is the number of calls.
  CoroutinesHolder::SpriteCallback callback = [this](std::shared_ptr<engine::Sprite> sprite) {
    received.push_back(std::move(sprite));
  };

 private:
  // Under the test program's own data folder, so parallel runs never share one.
  std::filesystem::path folder_ = std::filesystem::path(std::getenv("PENCILS_DATA_DIR")) /
                                  "downloads" /
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

// A 2 x 1 RGBA picture: a red pixel and a blue one.
constexpr std::array<std::uint8_t, 71> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0xff, 0x01, 0x0f, 0xf9, 0x03, 0xfd, 0x85, 0x11, 0x99, 0x76, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST_F(ImageDownload, AFailingUrlCallsBackOnceWithoutASprite) {
  LogCapture log;
  holder().StartRoutine(
      CoroutinesHolder::DownloadImageCoroutine("file:///no/such/folder/picture.png", callback));
  StepUntilDelivered();
  // The extra steps give a second callback the chance to show itself.
  driver.Step(5);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], nullptr);
  EXPECT_TRUE(log.Logged("WWW Error: "));
}

TEST_F(ImageDownload, ABrokenPictureIsNoSprite) {
  LogCapture log;
  const std::array<std::uint8_t, 4> garbage = {1, 2, 3, 4};
  const std::string url = WriteFile("broken.png", garbage);
  holder().StartRoutine(CoroutinesHolder::DownloadImageCoroutine(url, callback));
  StepUntilDelivered();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], nullptr);
  // The four bytes may be refused by the request or when the sprite is made, so either message
  // will do.
  EXPECT_TRUE(log.Logged("WWW Error: ") ||
              log.Logged("Unable to create sprite for image at url " + url));
}

TEST_F(ImageDownload, APictureBecomesAWholeSpritePivotedAtItsCentre) {
  const std::string url = WriteFile("picture.png", kPng);
  EXPECT_EQ(engine::WebRequest::pending(), 0u);
  // Making the routine sends no request; it has to be moved into StartRoutine to run.
  engine::Routine download = CoroutinesHolder::DownloadImageCoroutine(url, callback);
  EXPECT_EQ(engine::WebRequest::pending(), 0u) << "made, not started";
  holder().StartRoutine(std::move(download));
  StepUntilDelivered();
  ASSERT_EQ(received.size(), 1u);
  ASSERT_NE(received[0], nullptr);
  const engine::Sprite& sprite = *received[0];
  EXPECT_EQ(sprite.rect().x, 0);
  EXPECT_EQ(sprite.rect().y, 0);
  EXPECT_EQ(sprite.rect().width, 2);
  EXPECT_EQ(sprite.rect().height, 1);
  EXPECT_EQ(sprite.pivot(), glm::vec2(0.5f));
}

TEST_F(ImageDownload, StoppedWhileWaitingItCallsNothing) {
  const std::string url = WriteFile("picture.png", kPng);
  const RoutineHandle download =
      holder().StartRoutine(CoroutinesHolder::DownloadImageCoroutine(url, callback));
  // No step has been made yet, so the request may still be under way. Stepping on afterwards gives
  // a late delivery the chance to call back.
  holder().StopRoutine(download);
  StepUntilDelivered();
  EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace services::testing
