// Time and heap allocations of particle frames in steady state: a looping system emitting 500
// particles a second that live one second, simulated and turned into quads each 0.02 s frame;
// and a physics step with falling boxes on the ground. Allocations per frame must be zero for
// the particles once the system runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

void BM_ParticleFrame(benchmark::State& state) {
  Loop::Reset();
  ParticleSystem& system = Scene::current().CreateGameObject("Dust").AddComponent<ParticleSystem>();
  system.main.startLifetime = 1.0f;
  system.main.startSpeed = MinMaxFloat(1.0f, 3.0f);
  system.main.startSize = MinMaxFloat(0.05f, 0.1f);
  system.main.gravityModifier = 1.0f;
  system.main.simulationSpace = SimulationSpace::World;
  system.sizeOverLifetime = Curve::Linear(0, 1, 1, 0);
  system.colorOverLifetime = ColorGradient(glm::vec4(1), 0.5f, glm::vec4(1, 1, 0, 1), glm::vec4(0));
  system.emission.rateOverTime = 500;
  system.emission.bursts = {{0.0f, 50}};
  system.main.duration = 1.0f;
  // Warm up into steady state: a full lifetime of emission.
  for (int i = 0; i < 100; ++i) {
    system.Simulate(0.02f);
  }
  const long before = bench::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    system.Simulate(0.02f);
    benchmark::DoNotOptimize(system.BuildVertices().data());
    ++frames;
  }
  state.counters["particles"] = system.particleCount();
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  Loop::Reset();
}
BENCHMARK(BM_ParticleFrame);

std::shared_ptr<Mesh> BoxMesh() {
  auto mesh = std::make_shared<Mesh>();
  std::vector<glm::vec3> corners;
  for (int i = 0; i < 8; ++i) {
    corners.emplace_back((i & 1) ? 0.1f : -0.1f, (i & 2) ? 0.1f : -0.1f, (i & 4) ? 0.1f : -0.1f);
  }
  mesh->SetVertices(corners);
  return mesh;
}

// 100 shavings-sized boxes raining onto the ground, then lying on it.
void BM_PhysicsStep(benchmark::State& state) {
  Loop::Reset();
  PhysicsWorld world;
  world.SetGround(0.0f);
  const auto mesh = BoxMesh();
  for (int i = 0; i < 100; ++i) {
    GameObject& object = Scene::current().CreateGameObject("Shaving");
    object.transform().SetPosition(
        {static_cast<float>(i % 10) * 0.3f, 1.0f + 0.3f * static_cast<float>(i / 10), 0.0f});
    object.AddComponent<Rigidbody>();
    object.AddComponent<MeshCollider>().SetSharedMesh(mesh);
  }
  world.Step(0.02f);
  const long before = bench::AllocationCount();
  long steps = 0;
  for (auto _ : state) {
    world.Step(0.02f);
    ++steps;
  }
  state.counters["allocs/step"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
  Loop::Reset();
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
