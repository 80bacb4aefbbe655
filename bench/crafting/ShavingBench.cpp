// Time and heap allocations of the effects' share of a carving frame: four shavings fed and grown
// (UpdateCut + Move) and the highlight band of a 61-point cutter measured over a three-part
// pencil of 64 rings by 32 angle indices. Both must allocate nothing once set up.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "crafting/ShavingTemplate.h"
#include "crafting/Spiral.h"
#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kShavings = 4;

// Builds into the current scene, so callers reset the loop first. Each part is parented with
// false, as a child at the pencil's own place, and the finished pencil is published through the
// shared BasicBehaviour::pencil.
Pencil& MakePencil() {
  auto& scene = engine::Scene::current();
  auto& object = scene.CreateGameObject("Pencil");
  object.transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  Pencil& pencil = object.AddComponent<Pencil>();
  const float radii[3] = {1.0f, 0.9f, 0.3f};
  for (float radius : radii) {
    auto& partObject = scene.CreateGameObject("Part");
    partObject.transform().SetParent(&object.transform(), false);
    auto& part = partObject.AddComponent<Craftable>();
    part.size = glm::vec2(6.1f, radius);
    part.count = glm::ivec2(64, 32);
    part.shape = engine::Curve({engine::Keyframe(0.0f, 1.0f)});
    part.Generate();
    pencil.parts.emplace_back(part);
  }
  BasicBehaviour::pencil = pencil;
  return pencil;
}

// Calls UpdateCut and Move directly instead of stepping the loop, so no other component's work
// enters the time.
void ShavingsGrowing(benchmark::State& state) {
  engine::Loop::Reset();
  MakePencil();
  const Spiral& prefab = ShavingTemplate::Build();
  auto material = std::make_shared<engine::Material>();
  std::vector<Spiral*> shavings;
  for (int s = 0; s < kShavings; ++s) {
    Spiral& spiral = engine::Instantiate(prefab);
    spiral.Initialize(glm::vec3(0.0f, 0.0f, -1.0f), 0.5f, 6.0f, 0.1f,
                      glm::vec3(static_cast<float>(s), 0.0f, 0.0f), material);
    // The opening cut gives each shaving an edge 0.8 wide centred on x = s: shaving 0 spans -0.4
    // to 0.4, shaving 1 spans 0.6 to 1.4. The timed loop feeds lastLeft and lastRight back in, so
    // this call has to come before it.
    spiral.UpdateCut(glm::vec3(static_cast<float>(s) - 0.4f, 0.0f, 0.0f),
                     glm::vec3(static_cast<float>(s) + 0.4f, 0.0f, 0.0f), 0.05f, true);
    shavings.push_back(&spiral);
  }
  // Read after the setup, so that instantiating the shavings and making the material stay out of
  // the per-frame figure.
  const long before = bench::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    for (Spiral* spiral : shavings) {
      spiral->UpdateCut(spiral->lastLeft, spiral->lastRight, 0.05f, false);
      benchmark::DoNotOptimize(spiral->Move(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f));
      // Wind a nearly full strip back rather than making a new one, which would allocate.
      if (spiral->index >= spiral->count - 3) {
        spiral->index = 1;
      }
    }
    ++frames;
  }
  // The right side of an assignment is evaluated first, so the count is read before the counters
  // map allocates its new entry.
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["columns"] = shavings[0]->count;
  // Comes last because shavings holds plain pointers to scene objects it does not own, and one was
  // read just above.
  engine::Loop::Reset();
}
BENCHMARK(ShavingsGrowing);

void HighlightUpdate(benchmark::State& state) {
  engine::Loop::Reset();
  MakePencil();
  auto& scene = engine::Scene::current();
  auto& object = scene.CreateGameObject("Highlight");
  Highlight& highlight = object.AddComponent<Highlight>();
  highlight.filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
  highlight.rend = renderer;
  auto& cutterObject = scene.CreateGameObject("Cutter");
  cutterObject.transform().SetPosition(glm::vec3(0.1f, 0.2f, 0.0f));
  Cutter& cutter = cutterObject.AddComponent<Cutter>();
  // The shape is filled by hand rather than by Generate(), so count must match the number of
  // points. They run from 0 to 6.0, which the object's position shifts to x = 0.1 to 6.1. At y =
  // 0.2 the edge lies 0.8 below the pencil's centre, inside the radii 1.0 and 0.9 but outside 0.3.
  cutter.count = 61;
  cutter.step = 0.1f;
  for (int p = 0; p < cutter.count; ++p) {
    cutter.shape.emplace_back(0.1f * static_cast<float>(p), 0.0f, 0.0f);
  }
  // Show hands over the cutter before counting starts, so whatever it allocates is left out.
  highlight.Show(cutter);

  const long before = bench::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    highlight.LateUpdate();
    benchmark::DoNotOptimize(highlight.area);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  engine::Loop::Reset();
}
BENCHMARK(HighlightUpdate);

}  // namespace

BENCHMARK_MAIN();
