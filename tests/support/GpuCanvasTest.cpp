/*
 * Sets up a canvas for GPU drawing tests and places elements on it by fractions of its size.
 */
#include "support/GpuCanvasTest.h"

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

void GpuCanvasTest::SetUp() {
  GpuFixture::SetUp();
  // A skip in the base set-up only returns from that function, so it has to be checked here before
  // going on.
  if (IsSkipped()) {
    return;
  }
  engine::Loop::Reset();
  script_.ScreenSize(1, frameSize_, frameSize_);
  engine::Input::SetSource(&script_);
  engine::HeadlessDriver().Step();
  canvas_ = &engine::Scene::current().CreateGameObject("Canvas").AddComponent<engine::Canvas>();
  canvas_->scaler.referenceResolution = {frameSize_, frameSize_};
}

void GpuCanvasTest::TearDown() {
  // The input source points at this fixture's script, so it is detached before the script is
  // destroyed.
  engine::Input::SetSource(nullptr);
  engine::Loop::Reset();
}

engine::GameObject& GpuCanvasTest::AddElement(const char* name, glm::vec2 min, glm::vec2 max) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject(name);
  object.transform().SetParent(&canvas_->transform(), false);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = min;
  rect.anchorMax = max;
  // With no extra size the element fills exactly the span between its anchors: 0.25 to 0.75 covers
  // the middle half.
  rect.sizeDelta = {0.0f, 0.0f};
  return object;
}

engine::Image& GpuCanvasTest::AddImage(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  engine::Image& image = AddElement("Image", min, max).AddComponent<engine::Image>();
  image.color = color;
  return image;
}
