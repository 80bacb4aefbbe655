/*
 * Steps the loop by a fixed frame time while Time runs in stepped mode; the destructor restores
 * the saved mode, so overlapping drivers must end in reverse order.
 */
#include "engine/core/HeadlessDriver.h"

#include "engine/core/Loop.h"
#include "engine/core/Time.h"

namespace engine {

HeadlessDriver::HeadlessDriver(double frameSeconds)
    : frameSeconds_(frameSeconds), previouslyStepped_(Time::SetSteppedRealtime(true)) {}

HeadlessDriver::~HeadlessDriver() {
  Time::SetSteppedRealtime(previouslyStepped_);
}

void HeadlessDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    Loop::Step(frameSeconds_);
  }
}

void HeadlessDriver::StepSeconds(double seconds, int frameLimit) {
  const double end = Time::timeAsDouble() + seconds;
  // The frame limit ends the loop even when game time stands still.
  for (int i = 0; i < frameLimit && Time::timeAsDouble() < end; ++i) {
    Loop::Step(frameSeconds_);
  }
}

}  // namespace engine
