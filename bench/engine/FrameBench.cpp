// Time and heap allocations of a steady-state headless frame: 1,000 enabled behaviours with a
// little work in Update, 1,000 endlessly looping tweens on their transforms, plus routines and
// repeating delayed calls that keep re-arming. Once warmed up a frame must allocate nothing. Also
// the cost of resolving weak references.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

// Bobs its object up and down: a transform write and a little arithmetic per frame.
class Bobber : public Cloneable<Bobber, Behaviour> {
 public:
  explicit Bobber(float phase) : phase_(phase) {
    AddFrameCalls(FrameCalls::Update);
    RegisterMethod<Bobber>("Tick", &Bobber::Tick);
  }
  void Tick() { ++ticks_; }

 protected:
  void Update() override {
    phase_ += 0.02f;
    transform().SetLocalPosition({0.0f, std::sin(phase_), 0.0f});
  }

 private:
  float phase_;
  int ticks_ = 0;
};

Routine Pulse() {
  for (;;) {
    co_await NextFrame{};
    co_await Seconds{0.05f};
  }
}

constexpr int kBehaviours = 1000;
constexpr int kRoutines = 100;
constexpr int kRepeatingCalls = 100;
constexpr int kTweens = 1000;

void SteadyScene() {
  Loop::Reset();
  Scene& scene = Scene::current();
  GameObject& root = scene.CreateGameObject("root");
  for (int i = 0; i < std::max(kBehaviours, kTweens); ++i) {
    GameObject& object = scene.CreateGameObject("bobber");
    object.transform().SetParent(&root.transform());
    // The bobber writes the position; the tweens turn and scale, as the game's screens do.
    const float duration = 0.5f + 0.001f * static_cast<float>(i);
    if (i < kTweens) {
      if (i % 2 == 0) {
        Tweens::LocalRotate(object.transform(), {0.0f, 0.0f, 90.0f}, duration)
            .SetLoops(-1, LoopType::Yoyo);
      } else {
        Tweens::Scale(object.transform(), 1.2f, duration)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
      }
    }
    if (i >= kBehaviours) {
      continue;
    }
    Bobber& bobber = object.AddComponent<Bobber>(static_cast<float>(i) * 0.01f);
    if (i < kRoutines) {
      bobber.StartRoutine(Pulse());
    }
    if (i < kRepeatingCalls) {
      bobber.InvokeRepeating("Tick", 0.0f, 0.03f);
    }
  }
}

void BM_SteadyFrame(benchmark::State& state) {
  SteadyScene();
  HeadlessDriver driver(1.0 / 60.0);
  driver.Step(120);  // warm up: lists, pools and queues reach their working size

  std::vector<double> frameMicros;
  frameMicros.reserve(1 << 16);
  const long before = bench::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    driver.Step(1);
    const auto end = std::chrono::steady_clock::now();
    if (frameMicros.size() < frameMicros.capacity()) {
      frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ++frames;
  }
  const long allocated = bench::AllocationCount() - before;
  std::nth_element(frameMicros.begin(), frameMicros.begin() + frameMicros.size() / 2,
                   frameMicros.end());
  state.counters["median_frame_us"] = frameMicros[frameMicros.size() / 2];
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocated) / static_cast<double>(std::max(frames, 1L));
  Tweens::KillAll();
  Loop::Reset();
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_RefResolution(benchmark::State& state) {
  Loop::Reset();
  std::vector<Ref<GameObject>> refs;
  for (int i = 0; i < 1000; ++i) {
    refs.emplace_back(Scene::current().CreateGameObject("target"));
  }
  for (auto _ : state) {
    long alive = 0;
    for (int round = 0; round < 1000; ++round) {
      for (const Ref<GameObject>& ref : refs) {
        alive += ref.Get() != nullptr ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(alive);
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
  Loop::Reset();
}
BENCHMARK(BM_RefResolution)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
