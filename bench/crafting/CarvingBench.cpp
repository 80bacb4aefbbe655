// Time and heap allocations of a whole carving frame on a reference pencil (three parts of
// 64 rings × 32 angles, a turning cutter of 61 edge points over every carvable ring, the
// highlight and the growing shavings), against one memcpy of the frame's vertex and normal
// arrays; and the score, the saved file and the building of a target.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "crafting/ShavingTemplate.h"
#include "crafting/Spiral.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Files.h"
#include "game/Game.h"
#include "support/AllocationCounter.h"
#include "support/ShavingSlots.h"

namespace {

constexpr float kStep = 0.1f;

struct Reference {
  Pencil* pencil = nullptr;
  Cutter* cutter = nullptr;
  Highlight* highlight = nullptr;
  std::vector<std::vector<glm::vec3>> uncarved;
};

Craftable& AddPart(engine::GameObject& pencil, float radius) {
  auto& object = engine::Scene::current().CreateGameObject("Part");
  object.transform().SetParent(&pencil.transform(), false);
  auto& filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  auto& part = object.AddComponent<Craftable>();
  part.filter = filter;
  part.rend = renderer;
  part.count = {64, 32};
  part.size = {kStep * 61.0f, radius};
  part.shape = engine::Curve::Constant(0.0f, 1.0f, 1.0f);
  part.spiralLenght = 20.0f;
  part.Generate();
  filter.SetSharedMesh(part.mesh);
  return part;
}

Cutter& AddCutter(int points, CutterMode mode, int directions) {
  auto& cutter = engine::Scene::current().CreateGameObject("Cutter").AddComponent<Cutter>();
  cutter.step = kStep;
  cutter.size.x = kStep * static_cast<float>(points - 1);
  cutter.curve = engine::Curve::Constant(0.0f, 1.0f, 1.0f);
  cutter.mode = mode;
  cutter.directions.assign(static_cast<std::size_t>(directions), glm::vec3(0, -1, 1));
  cutter.Generate();
  return cutter;
}

Reference BuildReference(bool shavings) {
  engine::Loop::Reset();
  Reference reference;
  auto& game = engine::Scene::current().CreateGameObject("Game").AddComponent<Game>();
  if (shavings) {
    game.spiralPrefab = ShavingTemplate::Build();
  }
  auto& object = engine::Scene::current().CreateGameObject("Reference pencil");
  reference.pencil = &object.AddComponent<Pencil>();
  for (const float radius : {1.0f, 0.8f, 0.3f}) {
    reference.pencil->parts.emplace_back(AddPart(object, radius));
    reference.uncarved.push_back(reference.pencil->parts.back().Get()->GetVertices());
  }
  BasicBehaviour::pencil = *reference.pencil;
  // Edge point 0 over ring 3, so the 61 points cover rings 3 .. 63: every carvable ring.
  reference.cutter = &AddCutter(61, CutterMode::Turn, 4);
  reference.cutter->transform().SetPosition(glm::vec3(2 * kStep + 3.0f, -0.95f, 0));

  auto& band = engine::Scene::current().CreateGameObject("Highlight");
  reference.highlight = &band.AddComponent<Highlight>();
  reference.highlight->filter = band.AddComponent<engine::MeshFilter>();
  reference.highlight->rend = band.AddComponent<engine::MeshRenderer>();
  reference.highlight->Show(*reference.cutter);
  return reference;
}

// One frame of the Cut stage: every part carved by the rising cutter, the pencil's turn, the
// highlight. The cutter climbs a little every frame so that every frame moves the outer part's
// rings, and starts again from the uncarved pencil when it has climbed 0.1.
//
// Allocations are counted apart for the frames in which the same shavings only grew, which must
// allocate nothing, and for all frames: a frame that throws a full shaving and starts the next
// one instantiates the shaving template, and a new scene object with its components and its own
// strip mesh cannot be made without the heap. (Shavings are destroyed 3 s after the throw, so
// they are not pooled.)
void CarvingFrame(benchmark::State& state, bool shavings) {
  Reference reference = BuildReference(shavings);
  engine::Transform& turning = reference.pencil->transform();
  engine::Transform& cutter = reference.cutter->transform();
  float height = -0.95f;
  float angle = 0.0f;
  const auto restart = [&] {
    for (std::size_t i = 0; i < reference.uncarved.size(); ++i) {
      Craftable& part = *reference.pencil->parts[i].Get();
      part.GetVertices() = reference.uncarved[i];
      part.UpdateMesh(true);
    }
    height = -0.95f;
  };
  const std::size_t slotCount = reference.pencil->parts.size() * Craftable::kShavingSlots;
  bench::ShavingSlots before(slotCount);
  bench::ShavingSlots after(slotCount);
  long frames = 0;
  long allocated = 0;
  long growingFrames = 0;
  long growingAllocated = 0;
  for (auto _ : state) {
    height += 2e-5f;
    if (height > -0.85f) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    bench::ReadShavingSlots(*reference.pencil, before);
    const long start = bench::AllocationCount();
    cutter.SetPosition(glm::vec3(2 * kStep + 3.0f, height, 0));
    float width = 0.0f;
    for (const auto& part : reference.pencil->parts) {
      width += part.Get()->Cut(*reference.cutter, 6.0f);
    }
    angle += 6.0f;
    turning.SetLocalRotation(engine::Euler(angle, 0, 0));
    reference.highlight->LateUpdate();
    benchmark::DoNotOptimize(width);
    const long made = bench::AllocationCount() - start;
    bench::ReadShavingSlots(*reference.pencil, after);
    allocated += made;
    ++frames;
    if (after == before) {
      growingAllocated += made;
      ++growingFrames;
    }
  }
  int growing = 0;
  for (const Spiral* slot : after) {
    growing += slot != nullptr ? 1 : 0;
  }
  const auto perFrame = [](long count, long over) {
    return static_cast<double>(count) / static_cast<double>(std::max(over, 1L));
  };
  state.counters["allocations/frame"] = perFrame(allocated, frames);
  state.counters["allocations/growing frame"] = perFrame(growingAllocated, growingFrames);
  state.counters["growing frames %"] = 100.0 * perFrame(growingFrames, frames);
  state.counters["shavings"] = growing;
}

void CarvingFrameWithShavings(benchmark::State& state) {
  CarvingFrame(state, true);
}
BENCHMARK(CarvingFrameWithShavings)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void CarvingFrameWithoutShavings(benchmark::State& state) {
  CarvingFrame(state, false);
}
BENCHMARK(CarvingFrameWithoutShavings)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The floor a frame is measured against: copying each part's vertices and normals once.
void CopyFrameArrays(benchmark::State& state) {
  Reference reference = BuildReference(false);
  std::vector<std::vector<glm::vec3>> targets;
  for (const auto& part : reference.pencil->parts) {
    targets.emplace_back(part.Get()->mesh->vertices().size() * 2);
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const engine::Mesh& mesh = *reference.pencil->parts[i].Get()->mesh;
      std::memcpy(targets[i].data(), mesh.vertices().data(),
                  mesh.vertices().size() * sizeof(glm::vec3));
      std::memcpy(targets[i].data() + mesh.vertices().size(), mesh.normals().data(),
                  mesh.normals().size() * sizeof(glm::vec3));
    }
    benchmark::DoNotOptimize(targets.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CopyFrameArrays)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void ComputeScore(benchmark::State& state) {
  Reference reference = BuildReference(false);
  auto& target = engine::Scene::current().CreateGameObject("Target");
  auto& filter = target.AddComponent<engine::MeshFilter>();
  filter.SetSharedMesh(std::make_shared<engine::Mesh>(*reference.pencil->parts.back().Get()->mesh));
  reference.pencil->targetFilter = filter;
  for (auto _ : state) {
    reference.pencil->ComputeScore();
    benchmark::DoNotOptimize(reference.pencil->score);
  }
}
BENCHMARK(ComputeScore)->Unit(benchmark::kMicrosecond);

void WriteAndReadFile(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "pencils-carving-bench";
  engine::Files::SetDataFolder(folder);
  Reference reference = BuildReference(false);
  for (auto _ : state) {
    reference.pencil->Write();
    reference.pencil->Read(0);
  }
  engine::Files::SetDataFolder({});
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(WriteAndReadFile)->Unit(benchmark::kMicrosecond);

// Building a target: generate the three parts and apply six template cutters, turning and
// flat-face.
void CraftWithSixCutters(benchmark::State& state) {
  Reference reference = BuildReference(false);
  auto& tools = engine::Scene::current().CreateGameObject("Tools");
  tools.transform().SetParent(&reference.pencil->transform(), false);
  reference.pencil->tools = tools;
  const CutterMode modes[] = {CutterMode::Turn,    CutterMode::FourSide, CutterMode::Turn,
                              CutterMode::SixSide, CutterMode::TwoSide,  CutterMode::EightSide};
  for (int c = 0; c < 6; ++c) {
    Cutter& cutter = AddCutter(21, modes[c], 1);
    cutter.transform().SetParent(&tools.transform(), false);
    cutter.transform().SetLocalPosition(glm::vec3(kStep * static_cast<float>(2 + 8 * c) + 1.0f,
                                                  -0.9f + 0.1f * static_cast<float>(c), 0));
  }
  auto& target = engine::Scene::current().CreateGameObject("Target");
  reference.pencil->targetFilter = target.AddComponent<engine::MeshFilter>();
  for (auto _ : state) {
    reference.pencil->Craft();
    benchmark::DoNotOptimize(reference.pencil->targetFilter.Get()->sharedMesh().get());
  }
}
BENCHMARK(CraftWithSixCutters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
