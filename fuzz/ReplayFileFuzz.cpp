// Reads arbitrary bytes as a replay file. A replay the reader accepts is whole: its frames hold
// exactly its events, every value is in range, and it is written back to the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "engine/input/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string problem;
  const auto replay = engine::ReplayFile::Decode(bytes, problem);
  if (!replay) {
    if (problem.empty()) {
      std::abort();  // a refusal always says why
    }
    return 0;
  }
  std::uint64_t events = 0;
  for (const engine::Replay::Frame& frame : replay->frames) {
    if (!(frame.seconds >= 0.0 && frame.seconds <= engine::ReplayFile::kMaxFrameSeconds)) {
      std::abort();
    }
    events += frame.eventCount;
  }
  if (events != replay->events.size()) {
    std::abort();
  }
  const auto again = engine::ReplayFile::Encode(*replay);
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) {
    std::abort();
  }
  return 0;
}
