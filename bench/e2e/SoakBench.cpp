// A thousand rounds in one process, headless, by the scripted player on a fresh data folder: the
// pencils change as the player unlocks them and the shelf moves on through the sets, so the
// cutters vary too. Reported: rounds per second, the frame-time distribution (p50, p99, max), the
// live objects and components at the end of the first rounds and of the last, and the memory high
// water after the first rounds and at the end. Steady figures mean nothing grows with play.
//
//   build/release/bench/bench_SoakBench                       (1000 rounds)
//   build/release/bench/bench_SoakBench --benchmark_filter=Soak/100/   (a shorter soak)

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/SessionClock.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Rounds after which the process counts as warmed up: caches, pools and the store have grown to
// their working size.
constexpr int kWarmRounds = 10;

struct Census {
  int objects = 0;
  int components = 0;
};

void Count(const engine::GameObject& object, Census& census) {
  ++census.objects;
  census.components += static_cast<int>(object.componentCount());
  const engine::Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Count(t.GetChild(i).gameObject(), census);
  }
}

Census TakeCensus() {
  Census census;
  const engine::Scene& scene = engine::Scene::current();
  for (int i = 0; i < scene.rootCount(); ++i) {
    Count(scene.GetRoot(i), census);
  }
  return census;
}

double HighWaterMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) {
    return 0.0;
  }
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

void Soak(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pencils-soak-" + std::to_string(::getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Files::SetDataFolder(folder);
    engine::PreferenceStore::Open(folder / engine::PreferenceStore::kFileName);
    engine::Loop::Reset();
    Data::ResetCache();
    engine::Random::SetSeed(1);
    SessionClock clock(SessionClock::SystemMicroseconds());
    const LoadedContent content = ContentLoader::Load(PENCILS_SOURCE_ASSETS);
    engine::Runtime runtime({.mode = engine::Runtime::Mode::Headless});
    SceneAssembler::Build(content);
    // Patience for a whole run: a stuck player ends the soak at once instead.
    Autoplay player({.rounds = rounds, .patience = 120.0});
    engine::Input::SetSource(&player);

    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(rounds) * 1500);
    Census warm;
    double warmMemory = 0.0;
    engine::HeadlessDriver driver;
    const SteadyClock::time_point start = SteadyClock::now();
    while (!player.done()) {
      const SteadyClock::time_point before = SteadyClock::now();
      driver.Step();
      frames.push_back(
          std::chrono::duration<double, std::milli>(SteadyClock::now() - before).count());
      if (player.rounds() == kWarmRounds && warm.objects == 0) {
        warm = TakeCensus();
        warmMemory = HighWaterMegabytes();
      }
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    const Census end = TakeCensus();
    engine::Input::SetSource(nullptr);

    if (player.stuck()) {
      state.SkipWithError(("the player got stuck " + std::string(player.doing()) + " after " +
                           std::to_string(player.rounds()) + " rounds")
                              .c_str());
    }
    state.counters["rounds"] = player.rounds();
    state.counters["rounds_per_s"] = player.rounds() / seconds;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["frame_p50_ms"] = Percentile(frames, 0.50);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["frame_max_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["objects_warm"] = warm.objects;
    state.counters["objects_end"] = end.objects;
    state.counters["components_warm"] = warm.components;
    state.counters["components_end"] = end.components;
    state.counters["memory_warm_MB"] = warmMemory;
    state.counters["memory_end_MB"] = HighWaterMegabytes();
    engine::Loop::Reset();
    engine::PreferenceStore::Close();
    engine::Files::SetDataFolder({});
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(Soak)->Arg(1000)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
