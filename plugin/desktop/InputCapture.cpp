/*
 * Takes the place of the engine's input source and filters what the replaced source delivers:
 * screen sizes pass through, while presses and the Escape key become callbacks. Begin remembers
 * the earlier source and End puts it back, so that source has to outlive the capture.
 */
#include "desktop/InputCapture.h"

#include <utility>

#include "engine/input/Input.h"

namespace plugin {

namespace {

constexpr int kMouseButtons = 3;

}  // namespace

InputCapture::InputCapture(Release release, Back back)
    : release_(std::move(release)), back_(std::move(back)) {}

InputCapture::~InputCapture() {
  End();
}

void InputCapture::Begin() {
  if (capturing_) {
    return;
  }
  previous_ = engine::Input::SetSource(this);
  capturing_ = true;
  // The release waits for the next Poll, which is where there is an event list to write to.
  releaseHeld_ = true;
  pressed_ = false;
}

void InputCapture::End() {
  if (!capturing_) {
    return;
  }
  capturing_ = false;
  // A source installed over this one meanwhile stays.
  engine::InputSource* current = engine::Input::SetSource(previous_);
  if (current != this) {
    engine::Input::SetSource(current);
  }
  previous_ = nullptr;
}

void InputCapture::Poll(int frame, std::vector<engine::InputEvent>& events) {
  using Type = engine::InputEvent::Type;
  if (releaseHeld_) {
    ReleaseHeld(events);
    releaseHeld_ = false;
  }
  polled_.clear();
  if (previous_ != nullptr) {
    previous_->Poll(frame, polled_);
  }
  for (const engine::InputEvent& event : polled_) {
    switch (event.type) {
      case Type::ScreenSize:
        events.push_back(event);
        break;
      case Type::TouchDown:
      case Type::MouseDown:
        // Only the first press counts; a second finger leaves pressedAt_ alone. Mouse buttons
        // other than 0 are swallowed.
        if (!pressed_ && (event.type == Type::TouchDown || event.id == 0)) {
          pressed_ = true;
          pressedAt_ = event.position;
        }
        break;
      case Type::TouchUp:
      case Type::MouseUp:
        // A finger already down when the capture began has no press here, so lifting it calls
        // nothing.
        if (pressed_ && (event.type == Type::TouchUp || event.id == 0)) {
          pressed_ = false;
          release_(pressedAt_, event.position);
        }
        break;
      case Type::TouchCancel:
        // A cancelled touch forgets the press, so a later release does not close the ad.
        pressed_ = false;
        break;
      case Type::KeyDown:
        if (event.key == engine::Key::Escape) {
          back_();
        }
        break;
      case Type::TouchMove:
      case Type::MouseMove:
      case Type::KeyUp:
        break;
    }
  }
}

void InputCapture::ReleaseHeld(std::vector<engine::InputEvent>& events) const {
  using engine::InputEvent;
  // Reads the engine's own state, which still holds what was down before the capture.
  for (const engine::Touch& touch : engine::Input::touches()) {
    events.push_back(
        InputEvent::Pointer(InputEvent::Type::TouchCancel, touch.fingerId, touch.position));
  }
  const glm::vec3 mouse = engine::Input::mousePosition();
  for (int button = 0; button < kMouseButtons; ++button) {
    if (engine::Input::GetMouseButton(button)) {
      events.push_back(
          InputEvent::Pointer(InputEvent::Type::MouseUp, button, glm::vec2(mouse.x, mouse.y)));
    }
  }
}

}  // namespace plugin
