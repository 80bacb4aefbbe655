// The content part of start-up: reading the shipped content files and the translation table,
// checking every rule and building the templates, as the game does once before its first frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/ContentLoader.h"
#include "engine/core/Loop.h"

namespace {

void LoadShippedContent(benchmark::State& state) {
  const std::filesystem::path assets = PENCILS_SOURCE_ASSETS;
  for (auto _ : state) {
    LoadedContent loaded = ContentLoader::Load(assets);
    benchmark::DoNotOptimize(loaded.templates.sets.data());
    state.PauseTiming();
    // Each start begins from an empty scene.
    engine::Loop::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
