#pragma once

#include <cstdint>

#include "engine/input/InputSource.h"
#include "engine/input/Replay.h"

namespace engine {

// Stands between the loop and the real input source and keeps what it passes on, with the real
// time of each frame, as a replay. Install it before the first frame that should be kept:
//
//   ReplayRecorder recorder(Input::SetSource(nullptr), Random::seed(), clockStart);
//   Input::SetSource(&recorder);
//   ... frames ...
//   ReplayFile::Save(path, recorder.replay());
class ReplayRecorder final : public InputSource {
 public:
  // `inner` is not owned and may be null (no input: only the frame times are kept).
  ReplayRecorder(InputSource* inner, std::uint64_t seed, std::int64_t wallClockMicroseconds);

  void Poll(int frame, std::vector<InputEvent>& events) override;

  const Replay& replay() const noexcept { return replay_; }
  InputSource* inner() const noexcept { return inner_; }

 private:
  InputSource* inner_;
  Replay replay_;
};

}  // namespace engine
