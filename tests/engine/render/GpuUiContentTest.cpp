#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/GpuFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/GpuCanvasTest.h"

namespace engine::test {
namespace {

// A 256 × 256 offscreen frame whose canvas units are its pixels, drawn through the UI system.
class GpuUiContent : public GpuCanvasTest {
 protected:
  static constexpr int kFrame = 256;

  GpuUiContent() : GpuCanvasTest(kFrame) {}

  void SetUp() override {
    GpuCanvasTest::SetUp();
    if (IsSkipped())
      return;
    ASSERT_TRUE(frame_.Create(kFrame, kFrame));
    camera_.pixelWidth = kFrame;
    camera_.pixelHeight = kFrame;
  }

  // An element of the given size centred on the canvas.
  GameObject& AddCentred(const std::string& name, glm::vec2 size) {
    GameObject& object = Scene::current().CreateGameObject(name);
    object.transform().SetParent(&canvas_->transform(), false);
    object.AddComponent<RectTransform>().sizeDelta = size;
    return object;
  }

  const PixelBuffer& Draw() {
    UiSystem::Draw(renderer_);
    renderer_.Render(camera_, {0.0f, 0.0f, 0.0f, 1.0f}, &frame_);
    frame_.ReadPixels(pixels_);
    return pixels_;
  }

  // Pixels in [x0, x1) × [y0, y1) (bottom-left origin) brighter than the background.
  int Covered(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kFrame); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, kFrame); ++x) {
        const glm::u8vec4 p = pixels_.At(x, y);
        count += p.x > 64 || p.y > 64 || p.z > 64 ? 1 : 0;
      }
    }
    return count;
  }

  RenderTexture frame_;
};

// Latin, Cyrillic and Chinese come from whichever faces cover them; a glyph that fell out of the
// atlas, or was placed at the wrong spot, leaves its rectangle dark.
TEST_F(GpuUiContent, EveryGlyphOfAMixedScriptTextCoversItsRectangle) {
  if (!UiSystem::font().hasFaces()) {
    GTEST_SKIP() << "no system font installed";
  }
  auto& text = AddCentred("Greeting", {250.0f, 80.0f}).AddComponent<Text>();
  text.text = "Hello Привет 你好";
  text.fontSize = 20;
  text.color = glm::vec4(1.0f);
  text.wrap = false;
  text.horizontal = HorizontalAlign::Center;
  text.vertical = VerticalAlign::Middle;
  Draw();

  const auto& quads = text.layout().quads();
  // Five, six and two visible characters; spaces draw nothing.
  ASSERT_EQ(quads.size(), 13u);
  const UiFrame frame = text.frame();
  for (std::size_t i = 0; i < quads.size(); ++i) {
    SCOPED_TRACE("glyph " + std::to_string(i));
    const glm::vec4 min = frame.toCanvas * glm::vec4(frame.rect.min + quads[i].min, 0.0f, 1.0f);
    const glm::vec4 max = frame.toCanvas * glm::vec4(frame.rect.min + quads[i].max, 0.0f, 1.0f);
    const int x0 = static_cast<int>(std::floor(min.x));
    const int y0 = static_cast<int>(std::floor(min.y));
    const int x1 = static_cast<int>(std::ceil(max.x));
    const int y1 = static_cast<int>(std::ceil(max.y));
    ASSERT_GT(x1 - x0, 0);
    ASSERT_GT(y1 - y0, 0);
    EXPECT_GT(Covered(x0, y0, x1, y1), 0);
  }
  // Nothing drawn above or below the line.
  EXPECT_EQ(Covered(0, 0, kFrame, 100), 0);
  EXPECT_EQ(Covered(0, 156, kFrame, kFrame), 0);
}

// A quarter sweep from the top, clockwise, fills the top-right quadrant and nothing else.
TEST_F(GpuUiContent, RadialFillOfAQuarterCoversAQuarterOfItsRectangle) {
  auto& image = AddCentred("Timer", {200.0f, 200.0f}).AddComponent<Image>();
  image.color = {0.0f, 1.0f, 0.0f, 1.0f};
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = 2;
  image.SetFillAmount(0.25f);
  Draw();

  const int quarter = 100 * 100;
  const int all = Covered(0, 0, kFrame, kFrame);
  EXPECT_NEAR(all, quarter, quarter / 50);
  EXPECT_NEAR(Covered(128, 128, 228, 228), quarter, quarter / 50);
  EXPECT_EQ(pixels_.At(178, 178), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(pixels_.At(78, 178), glm::u8vec4(0, 0, 0, 255));
  EXPECT_EQ(pixels_.At(178, 78), glm::u8vec4(0, 0, 0, 255));
}

// The sprite is made before the frame, as a downloaded picture is: its texture reaches the GPU
// when it is first drawn, and only its rectangle of the texture shows.
TEST_F(GpuUiContent, AnImageShowsItsSpritesPartOfTheTexture) {
  // Red on the left half, blue on the right.
  const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 0, 255, 255};
  const auto texture = std::make_shared<Texture>(2, 1, pixels);
  // Sharp texels, so the boundary between the halves is not blended into the edge pixels.
  texture->linearFilter = false;
  auto& image = AddCentred("Picture", {100.0f, 100.0f}).AddComponent<Image>();
  image.sprite = std::make_shared<Sprite>(texture, Sprite::PixelRect{1, 0, 1, 1});
  Draw();

  EXPECT_EQ(Covered(78, 78, 178, 178), 100 * 100);
  for (const glm::ivec2 at : {glm::ivec2(80, 80), glm::ivec2(128, 128), glm::ivec2(175, 175)}) {
    EXPECT_EQ(pixels_.At(at.x, at.y), glm::u8vec4(0, 0, 255, 255)) << at.x << ", " << at.y;
  }
}

}  // namespace
}  // namespace engine::test
