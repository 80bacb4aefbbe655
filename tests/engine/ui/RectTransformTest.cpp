#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "UiFixture.h"

namespace engine::testing {
namespace {

class RectTransformTest : public UiTest {
 protected:
  static glm::vec2 Drawn(const Transform& transform) {
    const glm::vec4 pivot = RectTransform::FrameOf(transform).toCanvas * glm::vec4(0, 0, 0, 1);
    return {pivot.x, pivot.y};
  }
  static RectTransform& Rect(GameObject& object) { return *object.GetComponent<RectTransform>(); }
};

// One element flies onto another under a different parent: anchored to another corner, stretched,
// pivoted off centre and under a scaled parent. Its pivot lands where the target's is drawn, and
// its depth stays.
TEST_F(RectTransformTest, ALocalPositionOverAnotherElementPutsThePivotsTogether) {
  GameObject& left = AddElement("Left", {300.0f, 1400.0f}, {400.0f, 600.0f});
  Rect(left).pivot = {0.0f, 1.0f};
  left.transform().SetLocalScale(glm::vec3(2.0f));
  GameObject& moving = AddElement("Moving", {0.0f, 0.0f}, {50.0f, 50.0f}, &left.transform());
  Rect(moving).anchorMin = Rect(moving).anchorMax = {0.5f, 1.0f};
  moving.transform().SetLocalPosition({-30.0f, -80.0f, 7.0f});

  GameObject& plate = AddElement("Plate", {0.0f, 0.0f}, {640.0f, 120.0f});
  Rect(plate).anchorMin = Rect(plate).anchorMax = {1.0f, 1.0f};
  plate.transform().SetLocalPosition({-400.0f, -300.0f, 0.0f});
  GameObject& target = AddElement("Target", {0.0f, 0.0f}, {0.0f, 0.0f}, &plate.transform());
  Rect(target).anchorMin = {0.5f, 0.0f};
  Rect(target).anchorMax = {1.0f, 1.0f};
  // Meeting world positions is not meeting where they are drawn.
  const glm::vec3 start = moving.transform().localPosition();
  moving.transform().SetPosition(target.transform().position());
  ASSERT_GT(glm::distance(Drawn(moving.transform()), Drawn(target.transform())), 10.0f);
  moving.transform().SetLocalPosition(start);

  const glm::vec3 over = RectTransform::LocalPositionOver(moving.transform(), target.transform());
  moving.transform().SetLocalPosition(over);
  const glm::vec2 landed = Drawn(moving.transform());
  const glm::vec2 expected = Drawn(target.transform());
  EXPECT_NEAR(landed.x, expected.x, 1e-3f);
  EXPECT_NEAR(landed.y, expected.y, 1e-3f);
  EXPECT_EQ(over.z, 7.0f);
}

}  // namespace
}  // namespace engine::testing
