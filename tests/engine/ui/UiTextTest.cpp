#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

namespace engine::testing {
namespace {

class UiTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!UiSystem::font().hasFaces()) {
      GTEST_SKIP() << "no system font installed";
    }
    text = &AddElement("Legal", {540.0f, 600.0f}, {900.0f, 200.0f}).AddComponent<Text>();
    text->fontSize = 40;
    text->text = "Read our <link=privacy>privacy policy</link> today";
    RunTo(1);
  }

  // The canvas point at the middle of the text's first link rectangle.
  glm::vec2 LinkMiddleOnCanvas() {
    text->FindLink({0.0f, 0.0f});  // lays out for this frame
    const UiFrame frame = text->GetComponent<RectTransform>()->frame();
    const Rect& link = text->layout().linkRects().at(0).rect;
    const glm::vec4 p = frame.toCanvas * glm::vec4(frame.rect.min + link.center(), 0.0f, 1.0f);
    return {p.x, p.y};
  }

  Text* text = nullptr;
};

TEST_F(UiTextTest, LinkIsFoundAtItsScreenPointThroughTheCanvasScale) {
  const glm::vec2 middle = LinkMiddleOnCanvas();
  EXPECT_EQ(text->FindLink(Screen(middle)), "privacy");
  // The canvas point itself, taken as pixels, lies off the text.
  EXPECT_EQ(text->FindLink(middle), std::nullopt);
  EXPECT_EQ(text->FindLink(Screen({100.0f, 600.0f})), std::nullopt);
}

TEST_F(UiTextTest, LinkFollowsTheTextWhenItMoves) {
  const glm::vec2 before = LinkMiddleOnCanvas();
  text->transform().SetLocalPosition(text->transform().localPosition() + glm::vec3(0, 300, 0));
  EXPECT_EQ(text->FindLink(Screen(before)), std::nullopt);
  EXPECT_EQ(text->FindLink(Screen(before + glm::vec2(0.0f, 300.0f))), "privacy");
}

TEST_F(UiTextTest, DrawingLaysOutAgainWhenTheRectangleChanges) {
  Renderer renderer;  // headless: accepts the draws
  UiSystem::Draw(renderer);
  EXPECT_EQ(text->layout().lineCount(), 1);
  text->GetComponent<RectTransform>()->sizeDelta.x = 300.0f;
  UiSystem::Draw(renderer);
  EXPECT_GT(text->layout().lineCount(), 1);
}

TEST_F(UiTextTest, WorldTextIsCentredOnItsObjectInWorldUnits) {
  auto& label = Scene::current().CreateGameObject("Price").AddComponent<WorldText>();
  label.text = "$250";
  label.fontSize = 64;
  label.characterSize = 0.5f;
  Renderer renderer;
  UiSystem::Draw(renderer);
  const Rect& block = label.layout().block();
  EXPECT_NEAR(block.center().x, 0.0f, 0.01f);
  EXPECT_NEAR(block.center().y, 0.0f, 0.01f);
  // One line of a 64-pixel font at half a unit per font size.
  EXPECT_GT(block.size().y, 0.4f);
  EXPECT_LT(block.size().y, 1.0f);
}

}  // namespace
}  // namespace engine::testing
