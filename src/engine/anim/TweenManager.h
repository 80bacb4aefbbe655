#pragma once

namespace engine {

// Runs every live tween and sequence once per frame, at the tween pass of the frame.
class TweenManager {
 public:
  static void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
