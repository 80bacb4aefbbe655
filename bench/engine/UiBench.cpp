// Time and heap allocations of one UI frame of a busy screen: 48 buttons with a label each, a
// slider and a toggle, with the pointer dragging the slider. Each frame routes the pointer and
// submits every element to a headless renderer; once warm, a frame must allocate nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

// Both anchors sit at zero, so sizeDelta is the element's full size and the position is measured
// from the parent's corner. That is why a label placed at {90, 60} lies at the middle of its 180
// by 120 button.
GameObject& Element(Transform& parent, glm::vec2 position, glm::vec2 size) {
  GameObject& object = Scene::current().CreateGameObject("Element");
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return object;
}

void BM_UiFrame(benchmark::State& state) {
  Loop::Reset();
  ScriptedInput script;
  // Entries are keyed by frame number: the screen size comes first, then the press on the slider's
  // centre, then one move per frame.
  script.ScreenSize(1, 1080, 1920).Press(2, {540.0f, 200.0f});
  // A slow back-and-forth drag over the slider for as long as the benchmark runs.
  for (int frame = 3; frame < 200000; ++frame) {
    // x climbs one pixel a frame and wraps in a single step: frame 399 gives 699, frame 400 gives
    // 300.
    script.Move(frame, {300.0f + static_cast<float>(frame % 400), 200.0f});
  }
  // The input keeps a pointer to this local script, so it must be cleared before the function
  // returns.
  Input::SetSource(&script);
  Transform& canvas =
      Scene::current().CreateGameObject("Canvas").AddComponent<Canvas>().transform();
  for (int i = 0; i < 48; ++i) {
    GameObject& button = Element(
        canvas,
        {140.0f + 200.0f * static_cast<float>(i % 5), 400.0f + 150.0f * static_cast<float>(i / 5)},
        {180.0f, 120.0f});
    button.AddComponent<Image>().shape = ImageShape::RoundedRectangle;
    button.GetComponent<Image>()->cornerRadius = 20.0f;
    button.AddComponent<Button>();
    GameObject& label = Element(button.transform(), {90.0f, 60.0f}, {180.0f, 120.0f});
    auto& text = label.AddComponent<Text>();
    text.text = "Button " + std::to_string(i);
    text.fontSize = 36;
    text.horizontal = HorizontalAlign::Center;
    text.vertical = VerticalAlign::Middle;
  }
  GameObject& sliderObject = Element(canvas, {540.0f, 200.0f}, {900.0f, 40.0f});
  sliderObject.AddComponent<Image>();
  auto& slider = sliderObject.AddComponent<Slider>();
  GameObject& fill = Element(sliderObject.transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
  fill.AddComponent<Image>().type = ImageType::Filled;
  slider.fillRect = fill.GetComponent<RectTransform>();
  GameObject& toggle = Element(canvas, {540.0f, 100.0f}, {80.0f, 80.0f});
  toggle.AddComponent<Image>().shape = ImageShape::Circle;
  toggle.AddComponent<Toggle>();

  HeadlessDriver driver;
  Renderer renderer;
  // The first frames size the screen, start the drag and let buffers grow, so they run before the
  // allocation count is taken.
  for (int i = 0; i < 10; ++i) {
    driver.Step();
    UiSystem::Draw(renderer);
  }
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    driver.Step();
    UiSystem::Draw(renderer);
  }
  // Averaged over all timed frames, so a single stray allocation in 5000 still shows, as 0.0002.
  state.counters["allocations_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                            static_cast<double>(state.iterations());
  Input::SetSource(nullptr);
  Loop::Reset();
}
// The fixed count keeps the run, about 5010 frames with the warm-up, well inside the scripted
// drag.
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
