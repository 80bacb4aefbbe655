// Time and heap allocations of a frame drawn offscreen at the phone's 540 × 960 with the badges
// panel open on the shop tab: the assembled scene, every badge owned, so that each of the four
// cells and the HUD icon draws its badge model through a view of its own. Needs a display (run
// under a virtual one); the frame's time is the processor's side, the GPU working behind it.
// For comparison, the same scene with the panel closed (the HUD icon's model alone).
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "protection/PrivacyPolicy.h"
#include "support/FrameTimes.h"
#include "support/OffscreenScene.h"

namespace {

void BadgesPanelFrame(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  bench::OffscreenScene phone(state);
  if (!phone.ready()) {
    return;
  }
  engine::Runtime& runtime = phone.runtime();
  Game& game = *phone.scene().game.Get();
  runtime.Step(180);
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
  runtime.Step(120);  // the panel's entrance ends; buffers reach their working size

  bench::FrameTimes frames;
  for (auto _ : state) {
    frames.Time([&] { runtime.Step(1); });
  }
  frames.Report(state);
}
BENCHMARK(BadgesPanelFrame)
    ->ArgName("open")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
