// Time and heap allocations of a frame drawn offscreen at the phone's 540 × 960 with the badges
// panel open on the shop tab: the assembled scene, every badge owned, so that each of the four
// cells and the HUD icon draws its badge model through a view of its own. Needs a display (run
// under a virtual one); the frame's time is the processor's side, the GPU working behind it.
// For comparison, the same scene with the panel closed (the HUD icon's model alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "protection/PrivacyPolicy.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryStore.h"

namespace {

double Median(std::vector<double>& values) {
  if (values.empty()) {
    return 0.0;
  }
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BadgesPanelFrame(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  bench::TemporaryStore store;
  engine::Loop::Reset();
  Data::Clear();
  engine::ScriptedInput script;
  script.ScreenSize(1, 540, 960);
  engine::Input::SetSource(&script);
  auto runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{
      .mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960});
  if (runtime->headless()) {
    state.SkipWithError("no GL context: run under a display");
    engine::Input::SetSource(nullptr);
    return;
  }
  const LoadedContent content = ContentLoader::Load(PENCILS_SOURCE_ASSETS);
  const GameScene scene = SceneAssembler::Build(content);
  Game& game = *scene.game.Get();
  runtime->Step(180);
  game.privacyPolicy.Get()->gameObject().SetActive(false);
  Badges& badges = *game.badges.Get();
  for (const auto* group : {&badges.collection1, &badges.shop, &badges.mystery}) {
    for (const engine::Ref<Badge>& badge : *group) {
      badge.Get()->SetUnlocked(true);
    }
  }
  Data::SetBadge(1001);
  badges.UpdateIcon();
  if (open) {
    game.BadgesShow();
  }
  runtime->Step(120);  // the panel's entrance ends; buffers reach their working size

  std::vector<double> frameMicros;
  frameMicros.reserve(1 << 16);
  long frames = 0;
  long allocated = 0;
  for (auto _ : state) {
    const long first = bench::AllocationCount();
    const auto began = std::chrono::steady_clock::now();
    runtime->Step(1);
    const auto ended = std::chrono::steady_clock::now();
    allocated += bench::AllocationCount() - first;
    ++frames;
    if (frameMicros.size() < frameMicros.capacity()) {
      frameMicros.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
    }
  }
  state.counters["median frame us"] = Median(frameMicros);
  state.counters["allocations/frame"] =
      static_cast<double>(allocated) / static_cast<double>(std::max(frames, 1L));
  runtime.reset();
  engine::Input::SetSource(nullptr);
  engine::Loop::Reset();
}
BENCHMARK(BadgesPanelFrame)
    ->ArgName("open")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
