#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "support/AllocationCounter.h"

namespace bench {

// The time and the heap allocations of each timed frame, reported as the median frame and the
// allocations per frame. The room for the times is taken up front, so keeping them allocates
// nothing between frames; past that room frames are still counted, not timed.
class FrameTimes {
 public:
  FrameTimes();

  // Runs one frame, `step`, and notes what it took.
  template <class StepFrame>
  void Time(StepFrame&& step) {
    const long first = AllocationCount();
    const auto began = std::chrono::steady_clock::now();
    step();
    const auto ended = std::chrono::steady_clock::now();
    allocated_ += AllocationCount() - first;
    ++frames_;
    if (times_.size() < times_.capacity()) {
      times_.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
    }
  }

  // Sets the counters "median frame us" and "allocations/frame".
  void Report(benchmark::State& state);

 private:
  std::vector<double> times_;
  long frames_ = 0;
  long allocated_ = 0;
};

}  // namespace bench
