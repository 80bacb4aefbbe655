#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace engine {

// One thing that happened to the input devices since the last frame. Positions are pixels with
// the origin at the bottom left of the screen.
struct InputEvent {
  enum class Type : std::uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    ScreenSize,
  };

  Type type = Type::MouseMove;
  // The finger id for touches, the button (0 left, 1 right, 2 middle) for the mouse.
  int id = 0;
  glm::vec2 position{0.0f};
  Key key = Key::None;
  int width = 0;
  int height = 0;

  static InputEvent Pointer(Type type, int id, glm::vec2 position) {
    InputEvent event;
    event.type = type;
    event.id = id;
    event.position = position;
    return event;
  }
  static InputEvent OfKey(Type type, Key key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
  }
};

// Where input comes from: a window backend, a script for tests, a replay. The loop polls the
// source once per frame, before anything reads Input.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends what happened since the last poll; frame is the frame about to run.
  virtual void Poll(int frame, std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
