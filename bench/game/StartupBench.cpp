// Start-up to the first frame that accepts input on the shelf, headless: reading, checking and
// building the content, assembling the scene and its first frame (the controller's start-up).
// Each part is also timed on its own, so a regression shows where it lies. The windowed figure
// adds the window and GL context: `PENCILS_STARTUP_TIMES=1 pencils --frames 1` prints the split.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "game/Data.h"
#include "support/TemporaryStore.h"

namespace {

const std::filesystem::path kAssets = PENCILS_SOURCE_ASSETS;

// The scene assembled and its first frame run, timed; then, untimed, the loop emptied for the next
// iteration.
void AssembleAndStep(benchmark::State& state, const LoadedContent& content) {
  SceneAssembler::Build(content);
  engine::HeadlessDriver().Step();
  state.PauseTiming();
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
  state.ResumeTiming();
}

void StartUpToTheShelf(benchmark::State& state) {
  bench::TemporaryStore store;
  // The start-up signs the player in through the publisher's plugin.
  plugin::DesktopPlugin::Install({});
  for (auto _ : state) {
    Data::Clear();
    AssembleAndStep(state, ContentLoader::Load(kAssets));
  }
}
BENCHMARK(StartUpToTheShelf)->Unit(benchmark::kMillisecond);

void AssembleSceneAndFirstFrame(benchmark::State& state) {
  bench::TemporaryStore store;
  plugin::DesktopPlugin::Install({});
  for (auto _ : state) {
    state.PauseTiming();
    Data::Clear();
    const LoadedContent content = ContentLoader::Load(kAssets);
    state.ResumeTiming();
    AssembleAndStep(state, content);
  }
}
BENCHMARK(AssembleSceneAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
