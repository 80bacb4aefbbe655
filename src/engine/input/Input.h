#pragma once

#include <cstddef>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  // Movement since the previous frame, in pixels.
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame, fixed for the whole frame (read it in Update: fixed steps
// may run zero or several times per frame). Touches and the mouse stand in for each other: while a
// finger is down, the first finger that went down drives mouse button 0 and the mouse position;
// without touches, mouse button 0 is reported as touch 0.
class Input {
 public:
  static int touchCount() noexcept;
  static const Touch& GetTouch(int index);
  static std::span<const Touch> touches() noexcept;

  // Pixels, origin at the bottom left; z is 0.
  static glm::vec3 mousePosition() noexcept;
  // True only in the frame the button went down / came up; GetMouseButton while it is held.
  static bool GetMouseButtonDown(int button) noexcept;
  static bool GetMouseButton(int button) noexcept;
  static bool GetMouseButtonUp(int button) noexcept;

  static bool GetKeyDown(Key key) noexcept;
  static bool GetKey(Key key) noexcept;
  static bool GetKeyUp(Key key) noexcept;

  static int screenWidth() noexcept;
  static int screenHeight() noexcept;

  // Not owned; null means no input at all. Returns the previous source.
  static InputSource* SetSource(InputSource* source) noexcept;

  // The loop's input pass: polls the source and turns its events into this frame's state.
  static void BeginFrame(int frame);
  // Back to no source, no touches, no buttons, no keys and the default screen size.
  static void Reset();
};

}  // namespace engine
