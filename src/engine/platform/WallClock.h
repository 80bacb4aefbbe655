#pragma once

#include <chrono>
#include <functional>

namespace engine {

// The date and time on the wall, as the game's own dates read it. The system's clock unless a
// source is set: a replay sets one that runs with the recorded frames, so the dates a session
// stores come out the same every time it is played back.
class WallClock {
 public:
  using Source = std::function<std::chrono::system_clock::time_point()>;

  static std::chrono::system_clock::time_point Now();
  // An empty source goes back to the system's clock.
  static void SetSource(Source source);
};

}  // namespace engine
