#pragma once

#include <cstddef>

#include "engine/input/InputSource.h"
#include "engine/input/Replay.h"

namespace engine {

// Plays a replay's input back, one recorded frame per poll. The runner steps each frame with the
// real time the replay gives for it:
//
//   ReplayInput input(std::move(replay));
//   Input::SetSource(&input);
//   while (!input.finished()) runtime.Step(1, input.nextFrameSeconds());
class ReplayInput final : public InputSource {
 public:
  explicit ReplayInput(Replay replay);

  void Poll(int frame, std::vector<InputEvent>& events) override;

  bool finished() const noexcept { return frame_ >= replay_.frames.size(); }
  // The real time of the frame the next poll plays; 0 once finished.
  double nextFrameSeconds() const noexcept;
  const Replay& replay() const noexcept { return replay_; }

 private:
  Replay replay_;
  std::size_t frame_ = 0;
  std::size_t event_ = 0;
};

}  // namespace engine
