#include "engine/input/ReplayRecorder.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {

// A frame's count is 16 bits in the file; no device sends more in one frame, and a flood beyond
// it is cut rather than written unreadable.
constexpr std::size_t kMaxFrameEvents = 0xFFFF;

}  // namespace

ReplayRecorder::ReplayRecorder(InputSource* inner, std::uint64_t seed,
                               std::int64_t wallClockMicroseconds)
    : inner_(inner) {
  replay_.seed = seed;
  replay_.wallClockMicroseconds = wallClockMicroseconds;
}

void ReplayRecorder::Poll(int frame, std::vector<InputEvent>& events) {
  const std::size_t first = events.size();
  if (inner_ != nullptr) {
    inner_->Poll(frame, events);
  }
  if (events.size() - first > kMaxFrameEvents) {
    events.resize(first + kMaxFrameEvents);
  }
  // The loop has begun this frame's time before it polls the input.
  replay_.frames.push_back(
      {Time::unscaledDeltaTimeAsDouble(), static_cast<std::uint32_t>(events.size() - first)});
  replay_.events.insert(replay_.events.end(), events.begin() + static_cast<std::ptrdiff_t>(first),
                        events.end());
}

}  // namespace engine
