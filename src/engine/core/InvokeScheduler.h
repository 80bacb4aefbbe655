#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Behaviour;
}

namespace engine::detail {

// Pending named calls of every behaviour. Entries live in one vector that keeps its capacity, so
// scheduling and firing allocate nothing once it has grown to the working set.
class InvokeScheduler {
 public:
  // rate < 0 calls once; rate >= 0 repeats every rate seconds (once per frame at most).
  static void Schedule(Behaviour& target, int method, float delay, float rate);
  // method −1 cancels every call of the target.
  static void Cancel(const Behaviour& target, int method) noexcept;
  static bool Pending(const Behaviour& target, int method) noexcept;
  // The loop's delayed-call pass.
  static void Run();
  static void Clear() noexcept;
};

}  // namespace engine::detail
