/*
 * Feeds made-up SDL events to a hidden window and checks what the window reports. A test pushes
 * events into SDL's queue, calls PollEvents once and reads the input state, which describes that
 * one poll. The queue belongs to the whole process, so SetUp empties it before a test pushes its
 * own events.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// Needs a display, so it carries the render label (suite name Gpu*) and skips without one.
class GpuWindow : public testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::Create({.vsync = false, .hidden = true});
    if (!window_)
      GTEST_SKIP() << "no display; window tests need one (./test runs Xvfb)";
    // Opening a window produces events of its own. They are pumped into the queue first, because
    // flushing removes just what is already there.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    windowId_ = SDL_GetWindowID(static_cast<SDL_Window*>(window_->nativeHandle()));
  }

  // Queues a left-button event at a position in window units, counted from the top left. The
  // default device 0 is an ordinary mouse.
  void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = windowId_;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<Window> window_;
  Uint32 windowId_ = 0;
};

TEST_F(GpuWindow, OpensPortraitByDefault) {
  const glm::ivec2 size = window_->size();
  EXPECT_EQ(size, glm::ivec2(540, 960));
  EXPECT_GE(window_->drawableSize().y, size.y);
}

TEST_F(GpuWindow, MouseAndFingersArriveInPixelsFromTheBottomLeft) {
  const glm::vec2 drawable = window_->drawableSize();
  // Pixels per window unit. If the drawable were 1080 by 1920, the scale would be 2 and the press
  // at (10, 20) would arrive at (20, 1880).
  const float scale = drawable.x / static_cast<float>(window_->size().x);
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  PushMouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch: dropped
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  window_->PollEvents();
  const auto& pointers = window_->input().pointers;
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[0].fingerId, -1);
  EXPECT_EQ(pointers[0].phase, PointerPhase::Down);
  EXPECT_EQ(pointers[0].position, glm::vec2(10.0f * scale, drawable.y - 20.0f * scale));
  EXPECT_EQ(pointers[1].fingerId, 7);
  // SDL gives finger positions as fractions from the top left, so 0.25 from the top becomes 0.75
  // from the bottom.
  EXPECT_EQ(pointers[1].position, glm::vec2(0.5f * drawable.x, 0.75f * drawable.y));

  // With no new events the pointers of the last poll must be gone.
  window_->PollEvents();
  EXPECT_TRUE(window_->input().pointers.empty());
}

TEST_F(GpuWindow, EscapeIsTheBackKeyAndClosingRequestsQuit) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  window_->PollEvents();
  EXPECT_TRUE(window_->input().back);
  EXPECT_FALSE(window_->quitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window_->PollEvents();
  EXPECT_FALSE(window_->input().back);
  EXPECT_TRUE(window_->quitRequested());
}

TEST_F(GpuWindow, FocusLossIsReported) {
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = windowId_;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  window_->PollEvents();
  EXPECT_TRUE(window_->input().focusChanged);
  EXPECT_FALSE(window_->focused());
}

}  // namespace
}  // namespace engine
