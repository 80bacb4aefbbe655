// Time and heap allocations of a whole Cut stage frame, headless, on a shipped pencil: the touch
// read through the input layer, the stage's drag, the carving of every part, the pencil's turning
// sequence and the other tweens, the highlight, the dust particles and the shavings, thrown ones
// falling under physics. The finger pushes the cutter up toward its target again and again, each
// stroke on the uncarved pencil, stopping short of the snap so that the player's hand, not the
// glide, moves the cutter.
//
// Allocations are counted apart for the frames in which the same shavings only grew: a frame that
// throws a full shaving and starts the next instantiates the shaving template, which the heap
// serves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/ContentBuilder.h"
#include "content/ContentReader.h"
#include "crafting/Craftable.h"
#include "crafting/CutStage.h"
#include "crafting/Cutter.h"
#include "crafting/Effect.h"
#include "crafting/EffectClips.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "crafting/ShavingTemplate.h"
#include "crafting/Spiral.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Data.h"
#include "game/Game.h"
#include "support/AllocationCounter.h"
#include "support/ShavingSlots.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// A stroke rises from this far below the target to this far below it, then starts again.
constexpr float kStrokeFrom = 0.9f;
constexpr float kStrokeTo = 0.15f;
constexpr float kStrokeStep = 0.003f;

// One finger held down on the screen, moved by the benchmark between frames.
class HeldFinger final : public engine::InputSource {
 public:
  glm::vec2 position{0.0f};

  void Poll(int, std::vector<engine::InputEvent>& events) override {
    using Type = engine::InputEvent::Type;
    events.push_back(
        engine::InputEvent::Pointer(down_ ? Type::TouchMove : Type::TouchDown, 0, position));
    if (!down_) {
      events.push_back(engine::InputEvent::Pointer(Type::ScreenSize, 0, position));
      events.back().width = kWidth;
      events.back().height = kHeight;
    }
    down_ = true;
  }

 private:
  bool down_ = false;
};

engine::Ref<engine::ParticleSystem> Dust(const char* name) {
  auto& object = engine::Scene::current().CreateGameObject(name);
  auto& system = object.AddComponent<engine::ParticleSystem>();
  system.main.playOnAwake = false;
  system.emission.rateOverTime = 0.0f;
  system.SetMaxParticles(256);
  object.AddComponent<engine::ParticleSystemRenderer>();
  return system;
}

engine::Ref<engine::AudioSource> Sound(const char* clip, bool loop) {
  auto& source =
      engine::Scene::current().CreateGameObject(clip).AddComponent<engine::AudioSource>();
  source.clip = EffectClips::Get(clip);
  source.SetLoop(loop);
  return source;
}

struct Lathe {
  Content content;
  ContentTemplates templates;
  engine::Camera* camera = nullptr;
  CutStage* stage = nullptr;
  Pencil* pencil = nullptr;
  std::vector<std::vector<glm::vec3>> uncarved;
};

void Build(Lathe& lathe, HeldFinger& finger, engine::HeadlessDriver& driver) {
  engine::Loop::Reset();
  Data::Clear();
  Data::SetSet(1);
  engine::Input::SetSource(&finger);
  lathe.content =
      ContentReader::ReadFolder(std::filesystem::path(PENCILS_SOURCE_ASSETS) / "content");
  lathe.templates = ContentBuilder::Build(lathe.content);

  auto& eye = engine::Scene::current().CreateGameObject("Camera");
  eye.SetTag("MainCamera");
  lathe.camera = &eye.AddComponent<engine::Camera>();
  const CameraFraming& cut = lathe.content.scene.framings[2];
  eye.transform().SetPosition(cut.position);
  eye.transform().SetRotation(engine::Euler(cut.angles));
  lathe.camera->fieldOfView = cut.fieldOfView;
  lathe.camera->SetPixelSize(glm::vec2(kWidth, kHeight));

  auto& game = engine::Scene::current().CreateGameObject("Game").AddComponent<Game>();
  game.SetEnabled(false);
  game.spiralPrefab = ShavingTemplate::Build();

  auto& effect = engine::Scene::current().CreateGameObject("Effect").AddComponent<Effect>();
  effect.colorDust = Dust("Color dust");
  effect.woodDust = Dust("Wood dust");
  effect.rodDust = Dust("Rod dust");
  effect.turnCarveSound = Sound("turn", true);
  effect.sideCarveSound = Sound("flat", true);

  auto& band = engine::Scene::current().CreateGameObject("Highlight");
  auto& highlight = band.AddComponent<Highlight>();
  highlight.filter = band.AddComponent<engine::MeshFilter>();
  highlight.rend = band.AddComponent<engine::MeshRenderer>();
  highlight.rend.Get()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));

  lathe.stage = &engine::Scene::current().CreateGameObject("Cut Stage").AddComponent<CutStage>();
  const SceneValues& values = lathe.content.scene;
  lathe.stage->rotate = values.rotate;
  lathe.stage->switchTime = values.switchTime;
  lathe.stage->cutterPosition = values.cutterPosition;
  lathe.stage->pencilPosition = values.pencilPosition;
  lathe.stage->nextArea = values.nextArea;
  driver.Step();
  lathe.stage->Initialize();

  // Harbour's Anchor: one turned cone over all three parts.
  const SetTemplate& harbour = lathe.templates.sets[1];
  lathe.pencil = &engine::Instantiate(*harbour.pencils[0].Get());
  lathe.pencil->transform().SetParent(nullptr, false);
  lathe.pencil->Prepare(*harbour.basicPencil.Get(), true);
  BasicBehaviour::pencil = *lathe.pencil;
  lathe.stage->Intro();
  while (!lathe.stage->isControling) {
    driver.Step();
  }
  for (const auto& part : lathe.pencil->parts) {
    lathe.uncarved.push_back(part.Get()->GetVertices());
  }
}

glm::vec2 Screen(const engine::Camera& camera, glm::vec3 world) {
  const glm::vec3 screen = camera.WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

void CutStageFrame(benchmark::State& state) {
  HeldFinger finger;
  engine::HeadlessDriver driver;
  Lathe lathe;
  Build(lathe, finger, driver);
  const glm::vec3 target = lathe.stage->targetPosition;
  const glm::vec3 start = target - glm::vec3(0.0f, kStrokeFrom, 0.0f);
  // The finger's plane point moves with the cutter, from a base in the middle of the view.
  const glm::vec3 base(0.0f, lathe.camera->transform().position().y - 2.0f, 0.0f);
  float rise = 0.0f;
  const auto restart = [&] {
    for (std::size_t i = 0; i < lathe.uncarved.size(); ++i) {
      Craftable& part = *lathe.pencil->parts[i].Get();
      part.StopCut();
      part.GetVertices() = lathe.uncarved[i];
      part.UpdateMesh(true);
    }
    lathe.stage->cutter.Get()->transform().SetPosition(start);
    rise = 0.0f;
  };
  finger.position = Screen(*lathe.camera, base);
  driver.Step();  // the finger goes down
  restart();

  const std::size_t slotCount = lathe.pencil->parts.size() * Craftable::kShavingSlots;
  bench::ShavingSlots before(slotCount);
  bench::ShavingSlots after(slotCount);
  std::vector<double> frameTimes;
  frameTimes.reserve(1 << 20);
  long frames = 0;
  long allocated = 0;
  long growingFrames = 0;
  long growingAllocated = 0;
  for (auto _ : state) {
    rise += kStrokeStep;
    if (rise > kStrokeFrom - kStrokeTo) {
      state.PauseTiming();
      finger.position = Screen(*lathe.camera, base);
      driver.Step(4);  // the finger comes back down and the smoothed touch settles
      restart();
      state.ResumeTiming();
      continue;
    }
    finger.position = Screen(*lathe.camera, base + glm::vec3(0.0f, rise, 0.0f));
    bench::ReadShavingSlots(*lathe.pencil, before);
    const long first = bench::AllocationCount();
    const auto began = std::chrono::steady_clock::now();
    driver.Step();
    const auto ended = std::chrono::steady_clock::now();
    const long made = bench::AllocationCount() - first;
    bench::ReadShavingSlots(*lathe.pencil, after);
    if (frameTimes.size() < frameTimes.capacity()) {
      frameTimes.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
    }
    allocated += made;
    ++frames;
    if (after == before) {
      growingAllocated += made;
      ++growingFrames;
    }
  }
  std::sort(frameTimes.begin(), frameTimes.end());
  const auto perFrame = [](long count, long over) {
    return static_cast<double>(count) / static_cast<double>(std::max(over, 1L));
  };
  state.counters["median frame us"] = frameTimes.empty() ? 0.0 : frameTimes[frameTimes.size() / 2];
  state.counters["allocations/frame"] = perFrame(allocated, frames);
  state.counters["allocations/growing frame"] = perFrame(growingAllocated, growingFrames);
  state.counters["growing frames %"] = 100.0 * perFrame(growingFrames, frames);
  state.counters["shavings"] = static_cast<double>(engine::FindObjectsOfType<Spiral>().size());
  engine::Input::SetSource(nullptr);
  BasicBehaviour::pencil = nullptr;
  engine::Loop::Reset();
}
BENCHMARK(CutStageFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
