/*
 * Reduces the collected frame times to a median and the allocation total to an average per frame.
 */
#include "support/FrameTimes.h"

#include <algorithm>

namespace bench {

FrameTimes::FrameTimes() {
  times_.reserve(1 << 20);
}

void FrameTimes::Report(benchmark::State& state) {
  std::sort(times_.begin(), times_.end());
  // An even count gives the upper middle time: index 2 of 4.
  state.counters["median frame us"] = times_.empty() ? 0.0 : times_[times_.size() / 2];
  state.counters["allocations/frame"] =
      static_cast<double>(allocated_) / static_cast<double>(std::max(frames_, 1L));
}

}  // namespace bench
