#include "engine/platform/CheatResistantClock.h"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/StateFile.h"

namespace engine {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::steady_clock;
using std::chrono::system_clock;

// How far the trusted instant may run ahead of the stored one before it is stored again:
// reading the clock every frame must not cost a file write every frame. So across a
// restart the clock can run behind by up to this much, never more.
constexpr auto kStoreInterval = std::chrono::seconds(1);

struct State {
  std::mutex mutex;
  CheatResistantClock::WallClock wall;
  CheatResistantClock::MonotonicClock monotonic;
  // The trusted instant at the monotonic reading `anchor`; unset until the first read.
  std::optional<system_clock::time_point> trusted;
  steady_clock::time_point anchor;
  std::optional<system_clock::time_point> stored;
};

State& Clock() {
  static State state;
  return state;
}

system_clock::time_point ReadWall(State& state) {
  return state.wall ? state.wall() : system_clock::now();
}

steady_clock::time_point ReadMonotonic(State& state) {
  return state.monotonic ? state.monotonic() : steady_clock::now();
}

const StateFile& LatestFile() {
  static const StateFile file{CheatResistantClock::kFileName};
  return file;
}

std::optional<system_clock::time_point> LoadLatest() {
  const std::optional<std::string> text = LatestFile().Read();
  if (!text) {
    return std::nullopt;
  }
  std::int64_t micros = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), micros);
  if (text->empty() || error != std::errc() || end != text->data() + text->size()) {
    Log::Warning("CheatResistantClock: {} is damaged; no earlier instant is known",
                 LatestFile().path().string());
    return std::nullopt;
  }
  return system_clock::time_point(duration_cast<system_clock::duration>(microseconds(micros)));
}

void StoreLatest(system_clock::time_point latest) {
  const auto micros = duration_cast<microseconds>(latest.time_since_epoch()).count();
  LatestFile().Write(std::to_string(micros));
}

}  // namespace

system_clock::time_point CheatResistantClock::UtcNow() {
  State& state = Clock();
  std::lock_guard lock(state.mutex);
  const steady_clock::time_point monotonic = ReadMonotonic(state);
  const system_clock::time_point wall = ReadWall(state);
  system_clock::time_point now;
  if (state.trusted) {
    now = *state.trusted + duration_cast<system_clock::duration>(monotonic - state.anchor);
  } else {
    state.stored = LoadLatest();
    now = state.stored.value_or(wall);
  }
  // Forwards the wall clock is believed: it may have been corrected, or the device slept while
  // the monotonic clock stood still.
  if (wall > now) {
    now = wall;
  }
  state.trusted = now;
  state.anchor = monotonic;
  if (!state.stored || now - *state.stored >= kStoreInterval) {
    StoreLatest(now);
    state.stored = now;
  }
  return now;
}

CheatResistantClock::LocalTime CheatResistantClock::Now() {
  const system_clock::time_point utc = UtcNow();
  const std::time_t seconds = system_clock::to_time_t(utc);
  std::tm local{};
  const long offset = ::localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff : 0;
  return LocalTime(utc.time_since_epoch() + std::chrono::seconds(offset));
}

void CheatResistantClock::SetClocks(WallClock wall, MonotonicClock monotonic) {
  State& state = Clock();
  std::lock_guard lock(state.mutex);
  state.wall = std::move(wall);
  state.monotonic = std::move(monotonic);
  state.trusted.reset();
}

void CheatResistantClock::Reset() {
  State& state = Clock();
  std::lock_guard lock(state.mutex);
  state.trusted.reset();
}

}  // namespace engine
