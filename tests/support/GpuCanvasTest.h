#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/GpuFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

// A canvas whose reference resolution is the size of the frame drawn (the GPU fixture's target
// unless a test draws into a larger one), so canvas units are pixels, on a screen of that size
// told through scripted input; one frame has run, so the screen's size is known when the test
// lays out its elements.
class GpuCanvasTest : public engine::test::GpuFixture {
 protected:
  explicit GpuCanvasTest(int frameSize = kSize) : frameSize_(frameSize) {}

  void SetUp() override;
  void TearDown() override;

  // An element stretched over the fractions [min, max] of the canvas.
  engine::GameObject& AddElement(const char* name, glm::vec2 min, glm::vec2 max);
  // An image of one colour so stretched.
  engine::Image& AddImage(glm::vec2 min, glm::vec2 max, glm::vec4 color);

  engine::ScriptedInput script_;
  engine::Canvas* canvas_ = nullptr;

 private:
  int frameSize_;
};
