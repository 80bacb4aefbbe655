#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>

#include "GpuFixture.h"
#include "engine/render/Material.h"

namespace engine::test {
namespace {

using GpuRender = GpuFixture;

TEST_F(GpuRender, QuadFacingTheCameraCoversTheMiddleAndLeavesTheCornersClear) {
  const auto quad = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  Material material;
  material.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
  const PixelBuffer& pixels = RenderFrame();
  EXPECT_GT(pixels.At(kSize / 2, kSize / 2).x, 100);
  EXPECT_EQ(pixels.At(kSize / 2, kSize / 2).y, 0);
  EXPECT_EQ(pixels.At(1, 1).x, 0);
  EXPECT_EQ(pixels.At(kSize - 2, kSize - 2).x, 0);
}

}  // namespace
}  // namespace engine::test
