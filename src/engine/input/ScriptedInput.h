#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

namespace engine {

// Input written in advance, frame by frame, for tests and tools. Frames are Time::frameCount
// values: the first frame stepped is 1.
//
//   ScriptedInput script;
//   script.Press(3, {100, 200}).Drag(4, 10, {100, 200}, {100, 400}).Release(11, {100, 400});
//   Input::SetSource(&script);
class ScriptedInput final : public InputSource {
 public:
  ScriptedInput& Press(int frame, glm::vec2 position, int finger = 0);
  ScriptedInput& Move(int frame, glm::vec2 position, int finger = 0);
  // One move per frame from..to (both included), evenly spaced from `from` to `to`.
  ScriptedInput& Drag(int fromFrame, int toFrame, glm::vec2 from, glm::vec2 to, int finger = 0);
  ScriptedInput& Release(int frame, glm::vec2 position, int finger = 0);
  ScriptedInput& Cancel(int frame, int finger = 0);
  // Press at frame, release at the next frame at the same point.
  ScriptedInput& Tap(int frame, glm::vec2 position, int finger = 0);

  ScriptedInput& MouseDown(int frame, glm::vec2 position, int button = 0);
  ScriptedInput& MouseMove(int frame, glm::vec2 position);
  ScriptedInput& MouseUp(int frame, glm::vec2 position, int button = 0);

  ScriptedInput& KeyDown(int frame, Key key);
  ScriptedInput& KeyUp(int frame, Key key);
  ScriptedInput& ScreenSize(int frame, int width, int height);

  void Poll(int frame, std::vector<InputEvent>& events) override;

 private:
  struct Scheduled {
    int frame;
    InputEvent event;
  };
  ScriptedInput& Add(int frame, InputEvent event);

  std::vector<Scheduled> events_;
};

}  // namespace engine
