// The shelf, where a player spends the seconds between rounds: the shipped content assembled into
// its scene, the set slid in and resting, then frames timed one by one. Headless measures the
// game's own frame (stages, UI layout, tweens); offscreen adds drawing the workshop, the set and
// the screen at the phone's 540×960, each frame finished by llvmpipe before the next (needs a
// display; Xvfb will do).

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <filesystem>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "game/Data.h"
#include "support/FrameTimes.h"
#include "support/OffscreenScene.h"
#include "support/TemporaryStore.h"

namespace {

const std::filesystem::path kAssets = PENCILS_SOURCE_ASSETS;
constexpr int kSettleFrames = 180;  // the set slides in and its pencils load

void ShelfFrame(benchmark::State& state) {
  bench::TemporaryStore store;
  engine::Loop::Reset();
  Data::Clear();
  {
    const LoadedContent content = ContentLoader::Load(kAssets);
    SceneAssembler::Build(content);
    engine::HeadlessDriver driver;
    driver.Step(kSettleFrames);
    bench::FrameTimes frames;
    for (auto _ : state) {
      frames.Time([&] { driver.Step(); });
    }
    frames.Report(state);
  }
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
}
BENCHMARK(ShelfFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);

void ShelfOffscreenFrame(benchmark::State& state) {
  bench::OffscreenScene phone(state);
  if (!phone.ready()) {
    return;
  }
  phone.runtime().Step(kSettleFrames);
  glFinish();
  bench::FrameTimes frames;
  for (auto _ : state) {
    frames.Time([&] {
      phone.runtime().Step(1);
      glFinish();
    });
  }
  frames.Report(state);
}
BENCHMARK(ShelfOffscreenFrame)->Unit(benchmark::kMillisecond)->Iterations(240)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
