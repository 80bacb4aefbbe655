#pragma once

#include <vector>

#include "engine/input/InputSource.h"

// While a script or a replay plays the game in a window, the window's own input is still polled
// (so it keeps answering and closing it still quits) but none of it reaches the game, apart from
// its size when `keepScreenSize` says so: a replay brings the recorded size with it.
class WindowPump final : public engine::InputSource {
 public:
  // Neither source is owned; `window` may be null (headless).
  WindowPump(engine::InputSource* window, engine::InputSource& player, bool keepScreenSize);

  void Poll(int frame, std::vector<engine::InputEvent>& events) override;

 private:
  engine::InputSource* window_;
  engine::InputSource& player_;
  bool keepScreenSize_;
  std::vector<engine::InputEvent> dropped_;
};
