// Time and heap allocations of the frames of the mystery box's explosion, headless: the shipped
// scene assembled with its physics world, the box offered on the shelf, then Open bursting the
// chest (every part turned dynamic and pushed, the puff, the prize badge copied into the HUD and
// its flight sequence) and the frames that follow until the award, with the parts falling under
// physics while the chest keeps bobbing and spinning. The frame in which Open runs is measured
// apart ("burst"), since it makes the prize's copy and its sequence; the flight frames after it
// should allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/MisteryBox.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryStore.h"

namespace {

// The one prize the box gives, with a model to fly.
class PrizeBadges : public engine::Cloneable<PrizeBadges, Badges> {
 public:
  Badge* GetBadge(int) const override { return prize.Get(); }
  int GetRandomMistery() const override { return 2 * groupSize; }
  engine::Ref<Badge> prize;
};

Badge& Prize() {
  engine::GameObject& object = engine::Scene::current().CreateGameObject("Prize");
  object.AddComponent<engine::MeshFilter>().SetSharedMesh(
      engine::Primitives::Box(glm::vec3(0.0f), glm::vec3(0.7f, 0.7f, 0.15f)));
  object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
      std::make_shared<engine::Material>());
  return object.AddComponent<Badge>();
}

double Median(std::vector<double>& values) {
  if (values.empty()) {
    return 0.0;
  }
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void MisteryBoxExplosion(benchmark::State& state) {
  bench::TemporaryStore store;
  engine::Loop::Reset();
  Data::Clear();
  engine::HeadlessDriver driver;
  auto physics = std::make_unique<engine::PhysicsWorld>();
  const LoadedContent content = ContentLoader::Load(PENCILS_SOURCE_ASSETS);
  const GameScene scene = SceneAssembler::Build(content);
  Game& game = *scene.game.Get();
  auto& badges = engine::Scene::current().CreateGameObject("Prizes").AddComponent<PrizeBadges>();
  badges.prize = Prize();
  game.badges = badges;
  engine::GameObject& hud = engine::Scene::current().CreateGameObject("HUD place");
  hud.transform().SetPosition({6.0f, 50.0f, -70.0f});
  Badge& icon = Prize();
  icon.transform().SetParent(&hud.transform(), false);
  game.badgesIcon = icon;
  SetStage& shelf = *game.setStage.Get();
  engine::GameObject& panel = *shelf.unlockMistery.Get();
  Data::SetMistery(game.misteryMax);
  driver.StepSeconds(2.0);  // the set arrives and the box is offered

  std::vector<double> flightTimes;
  std::vector<double> burstTimes;
  flightTimes.reserve(1 << 20);
  burstTimes.reserve(1 << 14);
  long flightFrames = 0;
  long flightAllocated = 0;
  long bursts = 0;
  long burstAllocated = 0;
  bool flying = false;
  for (auto _ : state) {
    if (!flying) {
      // The shelf hid the box when the award came; offer it again and let the entrance end.
      state.PauseTiming();
      if (!panel.activeSelf()) {
        panel.SetActive(true);
        driver.StepSeconds(1.6);
      }
      state.ResumeTiming();
      const long first = bench::AllocationCount();
      const auto began = std::chrono::steady_clock::now();
      shelf.UnlockMistery();
      driver.Step();
      const auto ended = std::chrono::steady_clock::now();
      burstAllocated += bench::AllocationCount() - first;
      ++bursts;
      if (burstTimes.size() < burstTimes.capacity()) {
        burstTimes.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
      }
      flying = true;
      continue;
    }
    const long first = bench::AllocationCount();
    const auto began = std::chrono::steady_clock::now();
    driver.Step();
    const auto ended = std::chrono::steady_clock::now();
    // The award frame destroys the copy and hands the shelf back: it ends the flight.
    flying = panel.activeSelf();
    if (!flying) {
      continue;
    }
    flightAllocated += bench::AllocationCount() - first;
    ++flightFrames;
    if (flightTimes.size() < flightTimes.capacity()) {
      flightTimes.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
    }
  }
  const auto perFrame = [](long count, long over) {
    return static_cast<double>(count) / static_cast<double>(std::max(over, 1L));
  };
  state.counters["median flight frame us"] = Median(flightTimes);
  state.counters["allocations/flight frame"] = perFrame(flightAllocated, flightFrames);
  state.counters["median burst frame us"] = Median(burstTimes);
  state.counters["allocations/burst"] = perFrame(burstAllocated, bursts);
  state.counters["bodies"] = static_cast<double>(physics->bodyCount());
  engine::Loop::Reset();
}
BENCHMARK(MisteryBoxExplosion)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
