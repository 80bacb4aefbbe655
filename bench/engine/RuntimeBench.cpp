// The runtime with a representative scene: three dynamic meshes of 2,048 vertices rewritten every
// frame, 200 particles, and a full-screen UI of 40 elements with text. Measures the CPU time and
// heap allocations of a headless frame (as the runtime runs it, and with the particle and UI draw
// lists built for a renderer without GL), frames per second drawn offscreen at 540×960, and the
// start-up of a windowed runtime to its first presented frame. The GL cases need a display
// (Xvfb will do) and report an error without one.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/FxWorld.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kColumns = 32;
constexpr int kRows = 64;  // 32 × 64 = 2,048 vertices per mesh

// A grid whose vertices ripple every frame, rewritten in place with fresh normals, as carving
// rewrites a part.
class Ripple : public Cloneable<Ripple, Behaviour> {
 public:
  explicit Ripple(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {
    AddFrameCalls(FrameCalls::Update);
    vertices_.resize(static_cast<std::size_t>(kColumns * kRows));
  }

 protected:
  void Update() override {
    const float t = Time::time();
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const float x = static_cast<float>(column) / (kColumns - 1) - 0.5f;
        const float y = static_cast<float>(row) / (kRows - 1) - 0.5f;
        vertices_[static_cast<std::size_t>(row * kColumns + column)] = {
            x, y * 2.0f, 0.1f * std::sin(10.0f * x + 3.0f * t) * std::cos(6.0f * y)};
      }
    }
    mesh_->SetVertices(vertices_);
    mesh_->RecalculateNormals();
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<glm::vec3> vertices_;
};

std::shared_ptr<Mesh> MakeGrid() {
  auto mesh = std::make_shared<Mesh>();
  mesh->MarkDynamic();
  std::vector<glm::vec3> vertices(static_cast<std::size_t>(kColumns * kRows));
  std::vector<int> triangles;
  for (int row = 0; row + 1 < kRows; ++row) {
    for (int column = 0; column + 1 < kColumns; ++column) {
      const int a = row * kColumns + column;
      const int b = a + kColumns;
      triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  return mesh;
}

RectTransform& Element(Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                       glm::vec2 position) {
  GameObject& object = Scene::current().CreateGameObject("Element");
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return rect;
}

Text& Label(Transform& parent, std::string text) {
  Text& label = Element(parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject().AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = 40;
  label.horizontal = HorizontalAlign::Center;
  label.vertical = VerticalAlign::Middle;
  label.raycastTarget = false;
  return label;
}

// 40 UI elements: a full-screen backdrop, a title, 16 buttons with labels, a slider of three
// parts, two lines of body text and a few badges.
void BuildInterface() {
  GameObject& root = Scene::current().CreateGameObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  Transform& canvas = root.transform();
  Image& backdrop =
      Element(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject().AddComponent<Image>();
  backdrop.color = {0.0f, 0.0f, 0.0f, 0.2f};
  Label(Element(canvas, {0, 1}, {1, 1}, {0, 160}, {0, -100}).transform(), "Workshop");
  for (int i = 0; i < 16; ++i) {
    const glm::vec2 at{-300.0f + 200.0f * static_cast<float>(i % 4),
                       200.0f + 150.0f * static_cast<float>(i / 4)};
    RectTransform& button = Element(canvas, {0.5f, 0}, {0.5f, 0}, {180, 120}, at);
    Image& image = button.gameObject().AddComponent<Image>();
    image.shape = ImageShape::RoundedRectangle;
    image.cornerRadius = 24.0f;
    button.gameObject().AddComponent<Button>();
    Label(button.transform(), "Item " + std::to_string(i + 1));
  }
  RectTransform& sliderRect = Element(canvas, {0.5f, 0}, {0.5f, 0}, {800, 50}, {0, 100});
  sliderRect.gameObject().AddComponent<Image>();
  Slider& slider = sliderRect.gameObject().AddComponent<Slider>();
  RectTransform& fill = Element(sliderRect.transform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
  fill.gameObject().AddComponent<Image>().color = {0.9f, 0.6f, 0.2f, 1.0f};
  slider.fillRect = fill;
  slider.SetValueWithoutNotify(0.4f);
  for (const char* line : {"Carve the pencil to the line to earn its price.",
                           "Привет 你好 — every script draws from the same atlas."}) {
    Text& text =
        Label(Element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200}, {0, 500}).transform(), line);
    text.fontSize = 44;
  }
  for (int i = 0; i < 2; ++i) {
    Image& badge = Element(canvas, {1, 1}, {1, 1}, {120, 120},
                           {-100.0f - 140.0f * static_cast<float>(i), -260.0f})
                       .gameObject()
                       .AddComponent<Image>();
    badge.shape = ImageShape::Circle;
  }
}

void BuildScene() {
  GameObject& camera = Scene::current().CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 0.0f, -4.0f});
  camera.AddComponent<Camera>();
  Scene::current().CreateGameObject("Light").AddComponent<Light>();

  auto material = std::make_shared<Material>();
  for (int i = 0; i < 3; ++i) {
    GameObject& part = Scene::current().CreateGameObject("Part");
    part.transform().SetPosition({-1.2f + 1.2f * static_cast<float>(i), 0.0f, 0.0f});
    auto mesh = MakeGrid();
    part.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    part.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    part.AddComponent<Ripple>(mesh);
  }

  GameObject& sparks = Scene::current().CreateGameObject("Sparks");
  ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
  system.SetMaxParticles(200);
  system.main.startLifetime = 1.0f;
  system.main.startSpeed = 1.0f;
  system.main.startSize = 0.1f;
  system.main.simulationSpace = SimulationSpace::World;
  system.emission.rateOverTime = 400.0f;  // more than the pool holds: it stays full
  sparks.AddComponent<ParticleSystemRenderer>().SetSharedMaterial(
      std::make_shared<Material>("Particles"));

  BuildInterface();
}

int ParticleCount() {
  const ParticleSystem* system = FindObjectOfType<ParticleSystem>();
  return system != nullptr ? system->particleCount() : 0;
}

// A finger drags back and forth over the buttons so the UI routes a pointer every frame.
ScriptedInput& Script() {
  static ScriptedInput script = [] {
    ScriptedInput s;
    s.ScreenSize(1, 540, 960).Press(2, {270.0f, 150.0f});
    for (int frame = 3; frame < 200000; ++frame) {
      s.Move(frame, {120.0f + static_cast<float>(frame % 300), 150.0f});
    }
    return s;
  }();
  return script;
}

void BM_HeadlessFrame(benchmark::State& state) {
  const bool drawLists = state.range(0) != 0;
  Loop::Reset();
  {
    Runtime runtime({.mode = Runtime::Mode::Headless});
    Input::SetSource(&Script());
    BuildScene();
    Renderer inactive;  // accepts draws and touches no GL
    const auto frame = [&] {
      runtime.Step(1);
      if (drawLists) {
        FxWorld::Submit(inactive);
        UiSystem::Draw(inactive);
      }
    };
    for (int i = 0; i < 120; ++i) {
      frame();
    }
    const long before = bench::AllocationCount();
    for (auto _ : state) {
      frame();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) /
        static_cast<double>(state.iterations());
    state.counters["particles"] = ParticleCount();
    Input::SetSource(nullptr);
  }
  Loop::Reset();
}
BENCHMARK(BM_HeadlessFrame)
    ->ArgName("draw_lists")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

void BM_OffscreenFrame(benchmark::State& state) {
  Loop::Reset();
  {
    Runtime runtime({.mode = Runtime::Mode::Offscreen, .width = 540, .height = 960});
    if (runtime.headless()) {
      state.SkipWithError("no display or GL context");
      return;
    }
    Input::SetSource(&Script());
    BuildScene();
    for (int i = 0; i < 30; ++i) {
      runtime.Step(1);
    }
    glFinish();
    const long before = bench::AllocationCount();
    for (auto _ : state) {
      runtime.Step(1);
      glFinish();  // the frame is done when llvmpipe has drawn it, not when it was queued
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) /
        static_cast<double>(state.iterations());
    state.counters["draw_calls"] = runtime.renderer().stats().drawCalls;
    state.counters["mesh_uploads"] = runtime.renderer().stats().meshUploads;
    Input::SetSource(nullptr);
  }
  Loop::Reset();
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// From nothing to the first frame on screen: window and context, renderer programs, audio
// device, physics world, the scene with its fonts, and one frame drawn and swapped. The first
// run of the process also pays for loading the GL driver and finding the fonts. The argument is
// the back buffer's multisampling, which llvmpipe makes costly to set up.
void BM_StartupToFirstFrame(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  using Clock = std::chrono::steady_clock;
  double first = -1.0;
  for (auto _ : state) {
    Loop::Reset();
    const Clock::time_point start = Clock::now();
    auto runtime = std::make_unique<Runtime>(
        Runtime::Options{.mode = Runtime::Mode::Windowed, .vsync = false, .samples = samples});
    if (runtime->headless()) {
      state.SkipWithError("no display or GL context");
      return;
    }
    BuildScene();
    runtime->Step(1);
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (first < 0.0)
      first = seconds;
    runtime.reset();
  }
  state.counters["first_run_ms"] = first * 1000.0;
  Loop::Reset();
}
BENCHMARK(BM_StartupToFirstFrame)
    ->ArgName("samples")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
