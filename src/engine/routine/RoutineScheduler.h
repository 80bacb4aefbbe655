#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine::detail {

// Runs every started routine and resumes each in the slot of the frame its wait names. Records
// are pooled and reused, and frames come from the frame pool, so a steady state allocates nothing.
class RoutineScheduler {
 public:
  // Runs the routine to its first wait; owner is the behaviour it belongs to.
  static RoutineHandle Start(ObjectHandle owner, Routine routine);
  // Only the owner's own routines are stopped.
  static void Stop(ObjectHandle owner, RoutineHandle routine) noexcept;
  static void StopAll(ObjectHandle owner) noexcept;
  static bool IsRunning(RoutineHandle routine) noexcept;
  static int runningCount() noexcept;

  // The loop's slots.
  static void RunFixedStep();
  static void RunFrame();
  static void RunEndOfFrame();

  static void Clear() noexcept;
};

}  // namespace engine::detail
