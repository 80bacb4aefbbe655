#include <gtest/gtest.h>

#include "engine/core/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "support/GpuCanvasTest.h"

namespace engine::test {
namespace {

class GpuUi : public GpuCanvasTest {
 protected:
  const PixelBuffer& Draw() {
    UiSystem::Draw(renderer_);
    return RenderFrame();
  }
};

TEST_F(GpuUi, ImagesDrawInTheirRectanglesLaterOnesOnTop) {
  AddImage({0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  AddImage({0.25f, 0.25f}, {0.5f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f});
  const PixelBuffer& pixels = Draw();
  EXPECT_EQ(pixels.At(4, 60), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(pixels.At(24, 24), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(pixels.At(48, 32), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(GpuUi, FilledImageShowsOnlyItsFilledPart) {
  Image& bar = AddImage({0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
  bar.type = ImageType::Filled;
  bar.SetFillAmount(0.25f);
  const PixelBuffer& pixels = Draw();
  EXPECT_EQ(pixels.At(36, 32), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(pixels.At(56, 32), glm::u8vec4(0, 0, 0, 255));
}

// The shadow lies under the face, moved by its offset, and shows only where the face does not.
TEST_F(GpuUi, AShadowedImageDrawsItsShadowUnderItsFace) {
  Image& face = AddImage({0.25f, 0.5f}, {0.75f, 0.75f}, {1.0f, 1.0f, 1.0f, 1.0f});
  face.shadowOffset = {0.0f, -8.0f};
  face.shadowColor = {0.0f, 0.0f, 1.0f, 1.0f};
  const PixelBuffer& pixels = Draw();
  EXPECT_EQ(pixels.At(32, 40), glm::u8vec4(255, 255, 255, 255));
  EXPECT_EQ(pixels.At(32, 28), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(pixels.At(32, 20), glm::u8vec4(0, 0, 0, 255));
}

// Held, the button's face is drawn 0.95 of its width about its centre, so the outermost columns
// show what lies under it; released, it springs back over them.
TEST_F(GpuUi, AHeldButtonIsDrawnShrunkAndSpringsBack) {
  Image& face = AddImage({0.0f, 0.25f}, {1.0f, 0.75f}, {1.0f, 1.0f, 1.0f, 1.0f});
  face.gameObject().AddComponent<Button>().pressedColor = glm::vec4(1.0f);
  script_.Press(2, {32.0f, 32.0f}).Release(12, {32.0f, 32.0f});
  HeadlessDriver driver;
  driver.Step(10);
  const PixelBuffer& held = Draw();
  EXPECT_EQ(held.At(0, 32), glm::u8vec4(0, 0, 0, 255));
  EXPECT_EQ(held.At(2, 32), glm::u8vec4(255, 255, 255, 255));
  driver.Step(15);
  const PixelBuffer& released = Draw();
  EXPECT_EQ(released.At(0, 32), glm::u8vec4(255, 255, 255, 255));
}

}  // namespace
}  // namespace engine::test
