#pragma once

#include <chrono>
#include <functional>

namespace engine {

// The current date and time for rules a player could dodge by setting the device clock back
// (daily allowances, curfews). The instant it gives never runs behind the latest one it has
// given, in this session or an earlier one: between reads it advances by the monotonic clock,
// and it follows the wall clock only forwards. The latest instant is kept in a file of its own in
// the data folder (at most a second stale), out of reach of anything the game does to its
// preference store, so restarting the game with the clock set back does not help either. A
// missing or damaged file is taken as no earlier instant.
//
// Local time is that instant shifted by the zone's current offset; a change of zone or of
// daylight saving time moves it by the difference, as it would any clock on the wall.
class CheatResistantClock {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
  using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

  // The file in the data folder holding the latest instant: microseconds since 1970 (UTC) as
  // decimal text.
  static constexpr const char* kFileName = "engine.CheatResistantClock";

  static std::chrono::system_clock::time_point UtcNow();
  static LocalTime Now();

  // Replaces the clocks read (tests); empty ones restore the system's. Either call also forgets
  // the instant held in memory, so the next read starts again from the stored one.
  static void SetClocks(WallClock wall, MonotonicClock monotonic);
  static void Reset();
};

}  // namespace engine
