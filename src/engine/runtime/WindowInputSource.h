#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

namespace engine {

class Window;
struct WindowInput;

// Turns what the window reported into the engine's input model and device effects: the mouse
// and fingers become mouse and touch events (Input makes the mouse the primary touch), Escape
// becomes the back key, closing the window asks the app to quit, and losing the focus pauses
// audio until the focus returns.
//
// Translate is the whole adapter and needs no display; Poll only feeds it the window's events.
class WindowInputSource final : public InputSource {
 public:
  // window may be null: then Poll reports nothing and only Translate feeds events.
  explicit WindowInputSource(Window* window = nullptr);
  WindowInputSource(const WindowInputSource&) = delete;
  WindowInputSource& operator=(const WindowInputSource&) = delete;
  // Lifts an audio pause that a focus loss set.
  ~WindowInputSource() override;

  void Poll(int frame, std::vector<InputEvent>& events) override;

  // One poll of the window: its events, its size in pixels, whether it has the focus and whether
  // closing it was requested (reported to the app once).
  void Translate(const WindowInput& input, glm::ivec2 drawableSize, bool focused,
                 bool closeRequested, std::vector<InputEvent>& events);

 private:
  static constexpr int kButtons = 3;

  void ReleaseEverything(std::vector<InputEvent>& events);

  Window* window_;
  glm::ivec2 screenSize_{0};
  // The window reports the back key as one press; it is released at the next poll so that
  // GetKeyDown and GetKeyUp each see one frame.
  bool backHeld_ = false;
  // Only a pause this adapter set is lifted when the focus returns; the game's own stays.
  bool pausedAudio_ = false;
  bool closeReported_ = false;
  // What is down, so that a focus loss in the middle of a drag does not leave it down forever.
  std::array<bool, kButtons> buttonsHeld_{};
  glm::vec2 mousePosition_{0.0f};
  std::vector<int> fingersDown_;
};

}  // namespace engine
