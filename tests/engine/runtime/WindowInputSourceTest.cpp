/*
 * Feeds scripted pointer, focus, back-key and close input through a WindowInputSource and checks
 * what reaches Input, App and AudioListener. A case fills the fake window's next with one frame of
 * raw input and steps the driver; the loop polls the fake, its adapter translates the input into
 * events, and the case reads the resulting state before the next step. What is in next lasts one
 * frame, while size, focused and closeRequested hold until a case changes them. The input source,
 * the audio pause and the quit request are static state, so the fixture resets them around each
 * case.
 */
#include "engine/runtime/WindowInputSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

// Stands in for the window: each frame hands the adapter what the test queued, as a window's
// PollEvents would, and the loop turns the adapter's events into Input's state.
class FakeWindow final : public InputSource {
 public:
  void Poll(int /*frame*/, std::vector<InputEvent>& events) override {
    // The adapter is told the window's present state on each poll, so it has to work out for
    // itself whether a close request is new.
    adapter.Translate(next, size, focused, closeRequested, events);
    // Without this the same press would be reported again in the next frame.
    next = {};
  }

  // Owned by the fake, so destroying the window also destroys the adapter; the case about a pause
  // ending with the adapter relies on that.
  WindowInputSource adapter;
  WindowInput next;
  glm::ivec2 size{540, 960};
  bool focused = true;
  bool closeRequested = false;
};

class WindowInputTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    App::ClearQuitRequest();
    AudioListener::SetPause(false);
    window = std::make_unique<FakeWindow>();
    Input::SetSource(window.get());
  }
  void TearDown() override {
    // Input was given a bare pointer, so it must let go before the window is destroyed.
    Input::SetSource(nullptr);
    window.reset();
    AudioListener::SetPause(false);
    App::ClearQuitRequest();
    EngineTest::TearDown();
  }

  // Called without arguments, this is a frame with no pointer input.
  void Frame(std::vector<PointerEvent> pointers = {}) {
    window->next.pointers = std::move(pointers);
    driver.Step();
  }
  void LoseFocus() {
    window->focused = false;
    window->next.focusChanged = true;
    driver.Step();
  }
  void RegainFocus() {
    window->focused = true;
    window->next.focusChanged = true;
    driver.Step();
  }

  static PointerEvent Mouse(PointerPhase phase, glm::vec2 at, int button = 0) {
    // The mouse carries the id -1, which sets it apart from fingers, whose ids here are positive.
    return {-1, button, at, phase};
  }
  static PointerEvent Finger(int id, PointerPhase phase, glm::vec2 at) {
    return {id, 0, at, phase};
  }

  std::unique_ptr<FakeWindow> window;
};

TEST_F(WindowInputTest, TheLeftMouseButtonIsThePrimaryTouch) {
  Frame({Mouse(PointerPhase::Down, {10, 20})});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Frame({Mouse(PointerPhase::Move, {30, 20})});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The move from (10, 20) to (30, 20) gives a delta of (20, 0).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));

  // A released touch is still counted in the frame of its release, as Ended, and is gone in the
  // one after.
  Frame({Mouse(PointerPhase::Up, {30, 20})});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInputTest, OtherMouseButtonsAreNoTouch) {
  Frame({Mouse(PointerPhase::Down, {10, 20}, 1)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(WindowInputTest, FingersAreTouchesAndTheFirstDrivesTheMouse) {
  Frame({Finger(7, PointerPhase::Down, {100, 200}), Finger(9, PointerPhase::Down, {300, 400})});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));

  // Both touches end in one frame but keep their own reasons. The mouse button goes up because
  // finger 7, the one driving it, was lifted.
  Frame({Finger(7, PointerPhase::Up, {110, 200}), Finger(9, PointerPhase::Cancel, {300, 400})});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowInputTest, TheBackKeyIsEscapeDownForOneFrameThenUp) {
  // The flag says only that back was pressed; no release ever follows, so the key-up in the next
  // frame has to be made up by the adapter.
  window->next.back = true;
  driver.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));

  driver.Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));

  // Pressed again in consecutive frames, each press is a new key-down.
  window->next.back = true;
  driver.Step();
  window->next.back = true;
  driver.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST_F(WindowInputTest, ClosingTheWindowAsksTheAppToQuitOnce) {
  Frame();
  EXPECT_FALSE(App::quitRequested());
  window->closeRequested = true;
  Frame();
  EXPECT_TRUE(App::quitRequested());
  // The window keeps saying it was closed; a game that cancelled the quit is not asked again.
  App::ClearQuitRequest();
  Frame();
  EXPECT_FALSE(App::quitRequested());
}

TEST_F(WindowInputTest, TheScreenSizeFollowsTheWindowsPixels) {
  Frame();
  EXPECT_EQ(Input::screenWidth(), 540);
  EXPECT_EQ(Input::screenHeight(), 960);
  window->size = {1080, 1920};
  Frame();
  EXPECT_EQ(Input::screenWidth(), 1080);
  EXPECT_EQ(Input::screenHeight(), 1920);
}

TEST_F(WindowInputTest, LosingTheFocusPausesAudioUntilItReturns) {
  LoseFocus();
  EXPECT_TRUE(AudioListener::pause());
  RegainFocus();
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(WindowInputTest, APauseTheGameSetOutlastsTheFocusReturning) {
  // Set before the focus goes, so the adapter must tell the game's pause from its own and lift
  // only its own.
  AudioListener::SetPause(true);
  LoseFocus();
  RegainFocus();
  EXPECT_TRUE(AudioListener::pause());
}

TEST_F(WindowInputTest, APauseFromFocusLossEndsWithTheAdapter) {
  LoseFocus();
  Input::SetSource(nullptr);
  // The focus never returns here, so the adapter's end is the last chance to lift the pause it
  // made.
  window.reset();
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(WindowInputTest, LosingTheFocusEndsWhatWasHeld) {
  Frame({Mouse(PointerPhase::Down, {10, 20})});
  // No Up was queued for the held button; the loss of focus alone has to release it. The mouse
  // touch ends as Ended, whereas the finger further down ends as Canceled.
  LoseFocus();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  RegainFocus();
  Frame({Finger(3, PointerPhase::Down, {50, 60})});
  LoseFocus();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace engine
