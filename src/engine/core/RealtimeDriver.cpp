#include "engine/core/RealtimeDriver.h"

#include <chrono>
#include <thread>

#include "engine/core/Loop.h"
#include "engine/core/Time.h"

namespace engine {

void RealtimeDriver::Run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point previous = Clock::now();
  Clock::time_point frameStart = previous;
  while (!Loop::quitRequested()) {
    const Clock::time_point now = Clock::now();
    Loop::Step(std::chrono::duration<double>(now - previous).count());
    previous = now;
    frameStart = now;
    if (const int target = Time::targetFrameRate(); target > 0) {
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(1.0 / target)));
    }
  }
}

}  // namespace engine
