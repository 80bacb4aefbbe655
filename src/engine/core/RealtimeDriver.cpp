/*
 * Runs frames against the steady clock until a quit is requested, sleeping between them when a
 * target rate is set.
 */
#include "engine/core/RealtimeDriver.h"

#include <chrono>
#include <thread>

#include "engine/core/Loop.h"
#include "engine/core/Time.h"

namespace engine {

void RealtimeDriver::Run() {
  using Clock = std::chrono::steady_clock;
  Time::SetSteppedRealtime(false);
  Clock::time_point previous = Clock::now();
  while (!Loop::quitRequested()) {
    const Clock::time_point frameStart = Clock::now();
    // Measured from start to start, so it includes the previous frame's work and sleep; the first
    // delta is close to zero.
    Loop::Step(std::chrono::duration<double>(frameStart - previous).count());
    previous = frameStart;
    if (const int target = Time::targetFrameRate(); target > 0) {
      // A target of 50 gives 0.02 s counted from the frame's start; a frame that overruns it does
      // not sleep.
      const std::chrono::duration<double> budget(1.0 / target);
      std::this_thread::sleep_until(frameStart +
                                    std::chrono::duration_cast<Clock::duration>(budget));
    }
  }
}

}  // namespace engine
