/*
 * Keeps a list of events sorted by frame and hands out those whose frame equals the one polled.
 * The public builders shape an event and pass it to Add, which keeps the order that Poll's binary
 * search relies on. They return the object itself so that calls can be chained, and they may be
 * called in any frame order.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::Add(int frame, InputEvent event) {
  // Kept in frame order; events of one frame stay in the order they were written.
  const auto at = std::upper_bound(events_.begin(), events_.end(), frame,
                                   [](int f, const Scheduled& s) { return f < s.frame; });
  events_.insert(at, Scheduled{frame, event});
  return *this;
}

ScriptedInput& ScriptedInput::Press(int frame, glm::vec2 position, int finger) {
  return Add(frame, InputEvent::Pointer(InputEvent::Type::TouchDown, finger, position));
}

ScriptedInput& ScriptedInput::Move(int frame, glm::vec2 position, int finger) {
  return Add(frame, InputEvent::Pointer(InputEvent::Type::TouchMove, finger, position));
}

ScriptedInput& ScriptedInput::Drag(int fromFrame, int toFrame, glm::vec2 from, glm::vec2 to,
                                   int finger) {
  // Drag(4, 10, {100, 200}, {100, 400}) gives 6 steps and 7 moves, with frame 7 at t = 0.5 and y =
  // 300. When toFrame is not after fromFrame, a single move straight to the end point is added at
  // fromFrame.
  const int steps = std::max(toFrame - fromFrame, 0);
  for (int i = 0; i <= steps; ++i) {
    const float t = steps == 0 ? 1.0f : static_cast<float>(i) / static_cast<float>(steps);
    Move(fromFrame + i, from + (to - from) * t, finger);
  }
  return *this;
}

ScriptedInput& ScriptedInput::Release(int frame, glm::vec2 position, int finger) {
  return Add(frame, InputEvent::Pointer(InputEvent::Type::TouchUp, finger, position));
}

ScriptedInput& ScriptedInput::Cancel(int frame, int finger) {
  // A cancel carries no place of its own, so its position is left at zero.
  return Add(frame, InputEvent::Pointer(InputEvent::Type::TouchCancel, finger, {}));
}

ScriptedInput& ScriptedInput::Tap(int frame, glm::vec2 position, int finger) {
  return Press(frame, position, finger).Release(frame + 1, position, finger);
}

ScriptedInput& ScriptedInput::MouseDown(int frame, glm::vec2 position, int button) {
  return Add(frame, InputEvent::Pointer(InputEvent::Type::MouseDown, button, position));
}

ScriptedInput& ScriptedInput::MouseMove(int frame, glm::vec2 position) {
  return Add(frame, InputEvent::Pointer(InputEvent::Type::MouseMove, 0, position));
}

ScriptedInput& ScriptedInput::MouseUp(int frame, glm::vec2 position, int button) {
  return Add(frame, InputEvent::Pointer(InputEvent::Type::MouseUp, button, position));
}

ScriptedInput& ScriptedInput::KeyDown(int frame, Key key) {
  return Add(frame, InputEvent::OfKey(InputEvent::Type::KeyDown, key));
}

ScriptedInput& ScriptedInput::KeyUp(int frame, Key key) {
  return Add(frame, InputEvent::OfKey(InputEvent::Type::KeyUp, key));
}

ScriptedInput& ScriptedInput::ScreenSize(int frame, int width, int height) {
  // Built by hand because neither factory of InputEvent sets width and height.
  InputEvent event;
  event.type = InputEvent::Type::ScreenSize;
  event.width = width;
  event.height = height;
  return Add(frame, event);
}

void ScriptedInput::Poll(int frame, std::vector<InputEvent>& events) {
  // Nothing is consumed: polling a frame again returns its events again, and events of a frame
  // that is never polled are not delivered later.
  const auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                      [](const Scheduled& s, int f) { return s.frame < f; });
  for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
    events.push_back(it->event);
  }
}

}  // namespace engine
