// Time and heap allocations of one tween pass with 1,000 infinitely looping tweens running: a
// mix of float fades, vec3 moves, Euler rotations and punches, as many screens of the game run
// at once. Allocations per pass must stay at zero once the pool has warmed up.
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kTweens = 1000;

struct Props {
  float alpha = 0;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

void StartTweens(std::vector<Props>& props) {
  using namespace engine;
  for (int i = 0; i < kTweens; ++i) {
    Props& p = props[static_cast<std::size_t>(i)];
    const float duration = 0.5f + 0.001f * static_cast<float>(i);
    switch (i % 4) {
      case 0:
        Tweens::To([&p] { return p.alpha; }, [&p](float v) { p.alpha = v; }, 1.0f, duration)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        Tweens::To([&p] { return p.position; }, [&p](glm::vec3 v) { p.position = v; },
                   glm::vec3(1, 2, 3), duration)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        Tweens::Rotate([&p] { return p.rotation; }, [&p](glm::quat q) { p.rotation = q; },
                       glm::vec3(0, 0, 90), duration)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
        break;
      default:
        Tweens::Punch([&p] { return p.scale; }, [&p](glm::vec3 v) { p.scale = v; }, glm::vec3(0.2f),
                      duration)
            .SetLoops(-1, LoopType::Restart);
        break;
    }
  }
}

void BM_TweenPass(benchmark::State& state) {
  std::vector<Props> props(kTweens);
  StartTweens(props);
  for (int i = 0; i < 10; ++i) {
    engine::TweenManager::Update(1.0f / 60, 1.0f / 60);
  }
  long frames = 0;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    engine::TweenManager::Update(1.0f / 60, 1.0f / 60);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["tweens"] = engine::TweenManager::ActiveCount();
  benchmark::DoNotOptimize(props.data());
  engine::Tweens::KillAll();
}
BENCHMARK(BM_TweenPass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Creating and killing a tween once the pool holds a free record.
void BM_TweenCreateAndKill(benchmark::State& state) {
  float value = 0;
  long iterations = 0;
  engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).Kill();
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([&] { ++value; })
        .Kill();
    ++iterations;
  }
  state.counters["allocations_per_tween"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(iterations);
}
BENCHMARK(BM_TweenCreateAndKill);

}  // namespace

BENCHMARK_MAIN();
