/*
 * Tests punch movement at two levels: the segments that PunchPath::Build lays out, and a tween
 * made by Tweens::Punch that works through a getter and setter. A path swings out and back with
 * shrinking offsets, and its last offset is zero, so the movement ends where it began.
 */
#include "engine/anim/PunchPath.h"

#include <glm/geometric.hpp>

#include "engine/anim/TweenFixture.h"

namespace engine {
namespace {

TEST(PunchPath, ShortPunchHasTwoSegmentsOutAndBack) {
  PunchPath path;
  path.Build({0.5f, 0.5f, 0.5f}, 0.25f, 10, 1);  // floor(10 · 0.25) = 2
  ASSERT_EQ(path.segmentCount(), 2);
  EXPECT_NEAR(path.segmentDuration(0), 0.25f / 3, 1e-6f);
  EXPECT_NEAR(path.segmentDuration(1), 0.5f / 3, 1e-6f);
  EXPECT_EQ(path.offset(0), glm::vec3(0.5f));
  EXPECT_EQ(path.offset(1), glm::vec3(0));
}

TEST(PunchPath, SwingsShrinkAndAlternateAndLaterSegmentsLastLonger) {
  PunchPath path;
  path.Build({1, 0, 0}, 1, 10, 1);
  ASSERT_EQ(path.segmentCount(), 10);
  const float expected[] = {1, -0.9f, 0.8f, -0.7f, 0.6f, -0.5f, 0.4f, -0.3f, 0.2f, 0};
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(path.offset(i).x, expected[i], 1e-6f) << i;
    // The weights 1 to 10 add up to 55, so segment i gets (i + 1) / 55 of the second, written here
    // as 2(i + 1) / 110.
    EXPECT_NEAR(path.segmentDuration(i), 2.0f * static_cast<float>(i + 1) / 110, 1e-6f) << i;
  }

  path.Build({1, 0, 0}, 1, 10, 0);  // no elasticity: the odd swings stay at the start
  EXPECT_EQ(path.offset(1).x, 0);
  EXPECT_NEAR(path.offset(2).x, 0.8f, 1e-6f);
  path.Build({1, 0, 0}, 0.1f, 10, 1);  // one oscillation is still two segments
  EXPECT_EQ(path.segmentCount(), 2);
}

using Punching = TweenTest;

TEST_F(Punching, ForcesOutQuadPerSegmentAndReturnsExactlyToTheStart) {
  glm::vec3 scale(1.25f, 0.75f, 1);
  const glm::vec3 start = scale;
  Tween punch = Tweens::Punch([&] { return scale; }, [&](glm::vec3 v) { scale = v; },
                              {0.5f, 0.5f, 0.5f}, 0.25f)
                    .SetEase(Ease::Linear);  // ignored: every segment eases OutQuad
  // The first segment lasts 0.25 / 3 = 0.0833, so this step stays inside it: u = 0.48 and outQuad
  // = 0.48 · 1.52 = 0.7296.
  Step(0.04f);
  const float u = 0.04f / (0.25f / 3);
  const float outQuad = -u * (u - 2);
  EXPECT_NEAR(scale.x, start.x + 0.5f * outQuad, 1e-5f);

  // The bound of 40 steps, 0.548 s, ends the loop even if the tween never finishes.
  for (int i = 0; i < 40 && punch.IsActive(); ++i) {
    Step(0.0137f);
  }
  EXPECT_FALSE(punch.IsActive());
  EXPECT_EQ(scale, start);
}

}  // namespace
}  // namespace engine
