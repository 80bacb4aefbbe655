/*
 * Each poll pumps the window and hands its state to Translate, which appends engine events in a
 * fixed order: the pending back release, the screen size, the pointers, a new back press, then
 * focus and close. Held buttons and fingers are remembered between polls only so that a focus loss
 * can end them.
 */
#include "engine/runtime/WindowInputSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/platform/App.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {

// Bounds the fingers remembered for a focus loss; the reserve in the constructor means the list
// never reallocates.
constexpr int kMaxFingers = 10;

}  // namespace

WindowInputSource::WindowInputSource(Window* window) : window_(window) {
  fingersDown_.reserve(kMaxFingers);
}

// Covers a source destroyed while the window is unfocused, when no later poll could lift the
// pause.
WindowInputSource::~WindowInputSource() {
  if (pausedAudio_) {
    AudioListener::SetPause(false);
  }
}

// The events are pumped before the window's state is read, so Translate sees the state of this
// poll.
void WindowInputSource::Poll(int /*frame*/, std::vector<InputEvent>& events) {
  if (window_ == nullptr) {
    return;
  }
  window_->PollEvents();
  Translate(window_->input(), window_->drawableSize(), window_->focused(), window_->quitRequested(),
            events);
}

void WindowInputSource::Translate(const WindowInput& input, glm::ivec2 drawableSize, bool focused,
                                  bool closeRequested, std::vector<InputEvent>& events) {
  using Type = InputEvent::Type;
  // Runs before the new back press is handled: a press in poll 1 gives KeyDown there and KeyUp in
  // poll 2, and a second press in poll 2 gives KeyUp, then KeyDown.
  if (backHeld_) {
    events.push_back(InputEvent::OfKey(Type::KeyUp, Key::Escape));
    backHeld_ = false;
  }
  // The first valid size differs from the initial zero and is reported. A size with a zero side is
  // skipped, and the last good one stays.
  if (drawableSize != screenSize_ && drawableSize.x > 0 && drawableSize.y > 0) {
    InputEvent resize;
    resize.type = Type::ScreenSize;
    resize.width = drawableSize.x;
    resize.height = drawableSize.y;
    events.push_back(resize);
    screenSize_ = drawableSize;
  }

  for (const PointerEvent& pointer : input.pointers) {
    // A negative finger id marks the mouse.
    if (pointer.fingerId < 0) {
      mousePosition_ = pointer.position;
      // Events go out for every button number, but only 0 to 2 index buttonsHeld_.
      const bool validButton = pointer.button >= 0 && pointer.button < kButtons;
      switch (pointer.phase) {
        case PointerPhase::Move:
          events.push_back(InputEvent::Pointer(Type::MouseMove, 0, pointer.position));
          break;
        case PointerPhase::Down:
          events.push_back(InputEvent::Pointer(Type::MouseDown, pointer.button, pointer.position));
          if (validButton)
            buttonsHeld_[static_cast<std::size_t>(pointer.button)] = true;
          break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
          events.push_back(InputEvent::Pointer(Type::MouseUp, pointer.button, pointer.position));
          if (validButton)
            buttonsHeld_[static_cast<std::size_t>(pointer.button)] = false;
          break;
      }
      continue;
    }
    const auto found = std::find(fingersDown_.begin(), fingersDown_.end(), pointer.fingerId);
    switch (pointer.phase) {
      case PointerPhase::Down:
        events.push_back(InputEvent::Pointer(Type::TouchDown, pointer.fingerId, pointer.position));
        // A repeated press is not stored twice, and a finger beyond the tenth is reported but not
        // remembered.
        if (found == fingersDown_.end() && fingersDown_.size() < kMaxFingers)
          fingersDown_.push_back(pointer.fingerId);
        break;
      case PointerPhase::Move:
        events.push_back(InputEvent::Pointer(Type::TouchMove, pointer.fingerId, pointer.position));
        break;
      case PointerPhase::Up:
      case PointerPhase::Cancel:
        events.push_back(InputEvent::Pointer(
            pointer.phase == PointerPhase::Up ? Type::TouchUp : Type::TouchCancel, pointer.fingerId,
            pointer.position));
        if (found != fingersDown_.end())
          fingersDown_.erase(found);
        break;
    }
  }

  if (input.back) {
    events.push_back(InputEvent::OfKey(Type::KeyDown, Key::Escape));
    backHeld_ = true;
  }

  // Comes after the pointers, so a press that arrived in the same poll as the focus loss is
  // released too.
  if (input.focusChanged) {
    if (!focused) {
      ReleaseEverything(events);
      if (!AudioListener::pause()) {
        AudioListener::SetPause(true);
        pausedAudio_ = true;
      }
    } else if (pausedAudio_) {
      AudioListener::SetPause(false);
      pausedAudio_ = false;
    }
  }

  // The window may go on reporting the request in later polls; the flag keeps App::Quit to one
  // call.
  if (closeRequested && !closeReported_) {
    App::Quit();
    closeReported_ = true;
  }
}

// A window that lost the focus hears no more of the buttons and fingers that were down, so they
// end here rather than stay down until the next press.
void WindowInputSource::ReleaseEverything(std::vector<InputEvent>& events) {
  using Type = InputEvent::Type;
  for (int button = 0; button < kButtons; ++button) {
    if (buttonsHeld_[static_cast<std::size_t>(button)]) {
      events.push_back(InputEvent::Pointer(Type::MouseUp, button, mousePosition_));
      buttonsHeld_[static_cast<std::size_t>(button)] = false;
    }
  }
  // Only ids are remembered, so the cancels carry a zero position. With fingers 3 and 7 down, two
  // TouchCancel events go out and the list is left empty.
  for (const int finger : fingersDown_) {
    events.push_back(InputEvent::Pointer(Type::TouchCancel, finger, glm::vec2(0.0f)));
  }
  fingersDown_.clear();
}

}  // namespace engine
