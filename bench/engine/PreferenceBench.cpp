// Preference writes and reads against a real database file: 10,000 distinct keys per pass, each
// write its own committed transaction as the game makes them. The budget is a median write well
// under 100 µs; "median_us" is measured write by write, the benchmark's own time is the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "support/TemporaryStore.h"

namespace {

// Four cases time the static PreferenceStore calls while a TemporaryStore made at the top of each
// case is in scope. They share one key list, so reads and writes walk the same keys in the same
// order. The two write cases clock each call into a sample vector and reduce it to a median after
// the loop, while the read and save cases rely on the benchmark's own timing.
constexpr int kKeys = 10000;

std::vector<std::string> MakeKeys() {
  std::vector<std::string> keys;
  keys.reserve(kKeys);
  for (int i = 0; i < kKeys; ++i) {
    keys.push_back("0.1bench.key" + std::to_string(i));
  }
  return keys;
}

// The static local builds the strings on the first call only. Each case calls this before its
// loop, so key building is never timed.
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = MakeKeys();
  return keys;
}

// Partially reorders the caller's vector, which must not be empty because the middle element is
// dereferenced. For an even count it picks the upper middle: index 15,000 of 30,000 samples.
double MedianMicroseconds(std::vector<double>& samples) {
  const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

void BM_PreferenceWriteInt(benchmark::State& state) {
  bench::TemporaryStore store;
  const auto& keys = Keys();
  std::vector<double> samples;
  samples.reserve(kKeys);
  int value = 0;
  for (auto _ : state) {
    for (const std::string& key : keys) {
      const auto start = std::chrono::steady_clock::now();
      // The counter runs on across passes, so a key never gets the value it already holds: the
      // first key is given 1, then 10,001, then 20,001.
      engine::PreferenceStore::SetInt(key, ++value);
      samples.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(samples.size()));
  state.counters["median_us"] = MedianMicroseconds(samples);
}
BENCHMARK(BM_PreferenceWriteInt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreferenceWriteString(benchmark::State& state) {
  bench::TemporaryStore store;
  const auto& keys = Keys();
  const std::string value(200, 'x');  // the size of a protected entry's encoded block
  std::vector<double> samples;
  samples.reserve(kKeys);
  for (auto _ : state) {
    for (const std::string& key : keys) {
      const auto start = std::chrono::steady_clock::now();
      engine::PreferenceStore::SetString(key, value);
      samples.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(samples.size()));
  state.counters["median_us"] = MedianMicroseconds(samples);
}
BENCHMARK(BM_PreferenceWriteString)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreferenceReadInt(benchmark::State& state) {
  bench::TemporaryStore store;
  const auto& keys = Keys();
  // Fills the store before timing starts, so the reads look up keys that have been written.
  for (int i = 0; i < kKeys; ++i) {
    engine::PreferenceStore::SetInt(keys[static_cast<std::size_t>(i)], i);
  }
  for (auto _ : state) {
    for (const std::string& key : keys) {
      benchmark::DoNotOptimize(engine::PreferenceStore::GetInt(key));
    }
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PreferenceReadInt)->Unit(benchmark::kMillisecond);

void BM_PreferenceSave(benchmark::State& state) {
  bench::TemporaryStore store;
  const auto& keys = Keys();
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // These 100 writes run with the clock paused, leaving only Save in the measured time.
    for (std::size_t i = 0; i < 100; ++i) {
      engine::PreferenceStore::SetInt(keys[i], ++value);
    }
    state.ResumeTiming();
    engine::PreferenceStore::Save();
  }
}
BENCHMARK(BM_PreferenceSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
