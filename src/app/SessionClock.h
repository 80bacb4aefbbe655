#pragma once

#include <cstdint>

// While it lives, every clock the game reads (its dates and the cheat-resistant clock) runs from
// `startMicroseconds` (since 1970, UTC) by the frames' real time, as the loop has stepped it: the
// same at every read within a frame, and the same in a replay as in the session recorded.
class SessionClock {
 public:
  explicit SessionClock(std::int64_t startMicroseconds);
  ~SessionClock();
  SessionClock(const SessionClock&) = delete;
  SessionClock& operator=(const SessionClock&) = delete;

  // The system's wall clock now, in the unit the constructor takes.
  static std::int64_t SystemMicroseconds();
};
