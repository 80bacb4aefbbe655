/*
 * Hands out the recorded events frame by frame, with two cursors that move together in Poll.
 */
#include "engine/input/ReplayInput.h"

#include <utility>

namespace engine {

ReplayInput::ReplayInput(Replay replay) : replay_(std::move(replay)) {}

void ReplayInput::Poll(int, std::vector<InputEvent>& events) {
  if (finished()) {
    return;
  }
  // Read nextFrameSeconds before polling: this step moves on to the following frame. Polls after
  // the end add nothing.
  const std::size_t count = replay_.frames[frame_++].eventCount;
  const auto from = replay_.events.begin() + static_cast<std::ptrdiff_t>(event_);
  events.insert(events.end(), from, from + static_cast<std::ptrdiff_t>(count));
  event_ += count;
}

double ReplayInput::nextFrameSeconds() const noexcept {
  return finished() ? 0.0 : replay_.frames[frame_].seconds;
}

}  // namespace engine
