// The shelf, where a player spends the seconds between rounds: the shipped content assembled into
// its scene, the set slid in and resting, then frames timed one by one. Headless measures the
// game's own frame (stages, UI layout, tweens); offscreen adds drawing the workshop, the set and
// the screen at the phone's 540×960, each frame finished by llvmpipe before the next (needs a
// display; Xvfb will do).

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryStore.h"

namespace {

const std::filesystem::path kAssets = PENCILS_SOURCE_ASSETS;
constexpr int kSettleFrames = 180;  // the set slides in and its pencils load

template <class StepFrame>
void TimeFrames(benchmark::State& state, StepFrame step) {
  std::vector<double> frameTimes;
  frameTimes.reserve(4096);
  long allocated = 0;
  for (auto _ : state) {
    const long first = bench::AllocationCount();
    const auto began = std::chrono::steady_clock::now();
    step();
    const auto ended = std::chrono::steady_clock::now();
    allocated += bench::AllocationCount() - first;
    if (frameTimes.size() < frameTimes.capacity()) {
      frameTimes.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
    }
  }
  std::sort(frameTimes.begin(), frameTimes.end());
  state.counters["median frame us"] = frameTimes.empty() ? 0.0 : frameTimes[frameTimes.size() / 2];
  state.counters["allocations/frame"] =
      static_cast<double>(allocated) / static_cast<double>(std::max<long>(state.iterations(), 1));
}

void ShelfFrame(benchmark::State& state) {
  bench::TemporaryStore store;
  engine::Loop::Reset();
  Data::Clear();
  {
    const LoadedContent content = ContentLoader::Load(kAssets);
    SceneAssembler::Build(content);
    engine::HeadlessDriver driver;
    driver.Step(kSettleFrames);
    TimeFrames(state, [&] { driver.Step(); });
  }
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
}
BENCHMARK(ShelfFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);

void ShelfOffscreenFrame(benchmark::State& state) {
  bench::TemporaryStore store;
  engine::Loop::Reset();
  Data::Clear();
  {
    engine::Runtime runtime(
        {.mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960});
    if (runtime.headless()) {
      state.SkipWithError("no display or GL context");
    } else {
      engine::ScriptedInput script;
      script.ScreenSize(1, 540, 960);
      engine::Input::SetSource(&script);
      const LoadedContent content = ContentLoader::Load(kAssets);
      SceneAssembler::Build(content);
      runtime.Step(kSettleFrames);
      glFinish();
      TimeFrames(state, [&] {
        runtime.Step(1);
        glFinish();
      });
      engine::Input::SetSource(nullptr);
    }
  }
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
}
BENCHMARK(ShelfOffscreenFrame)->Unit(benchmark::kMillisecond)->Iterations(240)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
