#pragma once

#include <gtest/gtest.h>

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// A canvas on a 540 × 960 screen: half the reference resolution, so every canvas unit is half a
// pixel and a test that forgets the conversion misses its target. Scripted input from frame 1.
class UiTest : public ::testing::Test {
 protected:
  static constexpr float kScale = 0.5f;

  void SetUp() override {
    Loop::Reset();
    script.ScreenSize(1, 540, 960);
    Input::SetSource(&script);
    canvas = &Scene::current().CreateGameObject("Canvas").AddComponent<Canvas>();
  }
  void TearDown() override { Loop::Reset(); }

  // An element centred on the canvas point `center` (canvas units), of the given size.
  GameObject& AddElement(const std::string& name, glm::vec2 center, glm::vec2 size,
                         Transform* parent = nullptr) {
    GameObject& object = Scene::current().CreateGameObject(name);
    object.transform().SetParent(parent != nullptr ? parent : &canvas->transform(), false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(center);
    return object;
  }

  static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint * kScale; }

  // Steps until the given frame has run.
  void RunTo(int frame) {
    while (frameCount < frame) {
      driver.Step();
      ++frameCount;
    }
  }

  ScriptedInput script;
  HeadlessDriver driver;
  Canvas* canvas = nullptr;
  int frameCount = 0;
};

}  // namespace engine::testing
