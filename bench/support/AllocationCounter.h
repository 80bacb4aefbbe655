#pragma once

namespace bench {

// Heap allocations made through the global operator new since the program started. Every
// benchmark program links the counting replacement, so "allocations per frame" is the difference
// of two readings around the frames.
long AllocationCount();

}  // namespace bench
