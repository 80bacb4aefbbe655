/*
 * Drives the wall clock and the cheat-resistant clock from the engine's unscaled time, from
 * construction to destruction; two instances must not overlap, as the first destroyed clears the
 * sources for both.
 */
#include "app/SessionClock.h"

#include <chrono>

#include "engine/core/Time.h"
#include "engine/platform/CheatResistantClock.h"
#include "engine/platform/WallClock.h"

namespace {

// The cast cuts off fractions: 0.0166667 s gives 16666 microseconds.
std::chrono::microseconds Elapsed() {
  return std::chrono::microseconds(
      static_cast<std::int64_t>(engine::Time::unscaledTimeAsDouble() * 1e6));
}

}  // namespace

SessionClock::SessionClock(std::int64_t startMicroseconds) {
  const std::chrono::system_clock::time_point start{std::chrono::microseconds(startMicroseconds)};
  // Holds `start` by value, as it is called after the constructor returns.
  const auto wall = [start] { return start + Elapsed(); };
  engine::WallClock::SetSource(wall);
  engine::CheatResistantClock::SetClocks(
      wall, [] { return std::chrono::steady_clock::time_point{} + Elapsed(); });
}

SessionClock::~SessionClock() {
  engine::WallClock::SetSource({});
  engine::CheatResistantClock::SetClocks({}, {});
}

std::int64_t SessionClock::SystemMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
