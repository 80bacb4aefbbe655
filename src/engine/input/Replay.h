#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// One session as the loop met it: the seed of the engine's random generator, the wall clock at
// the first frame, and for every frame its real time and the input events polled for it. Stepping
// the same content on a data folder in the same state with these frames, this input, this seed
// and this clock plays the session again to the last bit.
struct Replay {
  struct Frame {
    double seconds = 0.0;  // the real time the frame was stepped with
    std::uint32_t eventCount = 0;
  };

  std::uint64_t seed = 0;
  std::int64_t wallClockMicroseconds = 0;  // since 1970-01-01 00:00 UTC
  std::vector<Frame> frames;
  // Every frame's events, one frame after the other.
  std::vector<InputEvent> events;
};

}  // namespace engine
