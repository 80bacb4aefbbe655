#include "engine/fx/Trail.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Frames of 0.02 s; the trail's object moves 0.5 units up per frame.
class TrailTest : public testing::EngineTest {
 protected:
  Trail& MakeTrail() {
    Trail& trail = Scene::current().CreateGameObject("Finger").AddComponent<Trail>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.1f;
    return trail;
  }
  void Move(Trail& trail, int frames) {
    for (int i = 0; i < frames; ++i) {
      trail.transform().Translate({0, 0.5f, 0});
      driver.Step();
    }
  }
};

TEST_F(TrailTest, RecordsPositionsWhileEmittingAndForgetsThemAfterItsTime) {
  Trail& trail = MakeTrail();
  trail.emitting = false;
  Move(trail, 3);
  EXPECT_EQ(trail.positionCount(), 0);
  trail.emitting = true;
  Move(trail, 3);
  // A point lives 0.1 s: at most five frames' worth stay.
  ASSERT_EQ(trail.positionCount(), 3);
  EXPECT_EQ(trail.GetPosition(0), glm::vec3(0, 2.0f, 0));
  EXPECT_EQ(trail.GetPosition(2), glm::vec3(0, 3.0f, 0));
  Move(trail, 10);
  EXPECT_LE(trail.positionCount(), 5);
  EXPECT_EQ(trail.GetPosition(trail.positionCount() - 1), glm::vec3(0, 8.0f, 0));
  trail.emitting = false;
  Move(trail, 6);
  EXPECT_EQ(trail.positionCount(), 0) << "stopped trails fade out";
}

TEST_F(TrailTest, SkipsPointsCloserThanTheMinimumDistanceAndClears) {
  Trail& trail = MakeTrail();
  trail.time = 10.0f;
  trail.minVertexDistance = 1.2f;
  Move(trail, 6);  // 0.5, 1.0, ... 3.0: points at 0.5, 2.0 (1.5 on), 3.0 is 1.0 on
  EXPECT_EQ(trail.positionCount(), 2);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailTest, RibbonNarrowsAndFadesTowardsItsOldestPoint) {
  Trail& trail = MakeTrail();
  trail.layer = RenderLayer::UI;
  trail.time = 1.0f;
  trail.startWidth = 2.0f;
  trail.endWidth = 0.0f;
  trail.startColor = glm::vec4(1);
  trail.endColor = glm::vec4(1, 1, 1, 0);
  Move(trail, 2);
  trail.transform().Translate({0, 0.5f, 0});
  const auto quads = trail.BuildVertices(glm::vec3(0));
  // Two recorded points and the live position: two segments.
  ASSERT_EQ(quads.size(), 8u);
  // The oldest point is one frame old; the head is new and full width, across the motion.
  EXPECT_NEAR(glm::distance(quads[0].position, quads[3].position), 2.0f * 0.98f, 1e-4f);
  EXPECT_NEAR(quads[0].color.w, 0.98f, 1e-4f);
  EXPECT_NEAR(glm::distance(quads[5].position, quads[6].position), 2.0f, 1e-4f);
  EXPECT_NEAR(quads[5].position.y, 1.5f, 1e-5f);
  EXPECT_NEAR(quads[5].position.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
