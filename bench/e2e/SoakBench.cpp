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
#include "desktop/DesktopPlugin.h"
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

// Frame times in whole microseconds up to 100 ms (longer ones in the last bin), so that keeping
// a million frames costs the same memory from the first frame on and the high water measures the
// game alone.
class FrameTimes {
 public:
  void Add(double milliseconds) {
    const auto bin = static_cast<std::size_t>(std::max(0.0, milliseconds * 1000.0));
    ++bins_[std::min(bin, bins_.size() - 1)];
    ++count_;
    max_ = std::max(max_, milliseconds);
  }
  // The time below which the share p of frames lies, in milliseconds.
  double Percentile(double p) const {
    const auto wanted = static_cast<std::uint64_t>(p * static_cast<double>(count_));
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
      seen += bins_[bin];
      if (seen > wanted) {
        return static_cast<double>(bin) / 1000.0;
      }
    }
    return max_;
  }
  double max() const { return max_; }
  std::uint64_t count() const { return count_; }

 private:
  std::vector<std::uint32_t> bins_ = std::vector<std::uint32_t>(100000);
  std::uint64_t count_ = 0;
  double max_ = 0.0;
};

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
    // The publisher's plugin is its desktop stand-in: an adult, signed in, ads that fill.
    const plugin::PluginSettings settings;
    plugin::DesktopPlugin::Install(settings);
    engine::Random::SetSeed(1);
    SessionClock clock(SessionClock::SystemMicroseconds());
    const LoadedContent content = ContentLoader::Load(PENCILS_SOURCE_ASSETS);
    engine::Runtime runtime({.mode = engine::Runtime::Mode::Headless});
    SceneAssembler::Build(content);
    // Patience for a whole run: a stuck player ends the soak at once instead. Colours are bought
    // as the money allows, so the rounds carve more than the sets' first colours.
    Autoplay player({.rounds = rounds, .buyColours = true, .patience = 120.0});
    engine::Input::SetSource(&player);

    FrameTimes frames;
    Census warm;
    double warmMemory = 0.0;
    engine::HeadlessDriver driver;
    const SteadyClock::time_point start = SteadyClock::now();
    while (!player.done()) {
      const SteadyClock::time_point before = SteadyClock::now();
      driver.Step();
      frames.Add(std::chrono::duration<double, std::milli>(SteadyClock::now() - before).count());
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
    state.counters["frames"] = static_cast<double>(frames.count());
    state.counters["frame_p50_ms"] = frames.Percentile(0.50);
    state.counters["frame_p99_ms"] = frames.Percentile(0.99);
    state.counters["frame_max_ms"] = frames.max();
    state.counters["objects_warm"] = warm.objects;
    state.counters["objects_end"] = end.objects;
    state.counters["components_warm"] = warm.components;
    state.counters["components_end"] = end.components;
    state.counters["memory_warm_MB"] = warmMemory;
    state.counters["memory_end_MB"] = HighWaterMegabytes();
    engine::Loop::Reset();
    plugin::DesktopPlugin::Uninstall();
    engine::PreferenceStore::Close();
    engine::Files::SetDataFolder({});
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(Soak)->Arg(1000)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
