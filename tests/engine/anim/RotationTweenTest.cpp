/*
 * Plays rotation tweens on a plain quaternion and compares the result, partway or at the end, with
 * the rotation expected from Euler angles. The tweens last one second and are linear, so the
 * seconds stepped are also the fraction of the turn. The cases cover which way an axis turns, a
 * start with two Euler readings, relative targets, and turns added about local or world axes.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/TweenFixture.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

class RotationTweening : public TweenTest {
 protected:
  Tween RotateTo(glm::vec3 euler, RotateMode mode = RotateMode::Fast) {
    return Tweens::Rotate([this] { return rotation; }, [this](glm::quat q) { rotation = q; }, euler,
                          1, mode)
        .SetEase(Ease::Linear);
  }
  // The w component comes first, so this is the identity rotation.
  glm::quat rotation{1, 0, 0, 0};
};

TEST_F(RotationTweening, EulerTargetsTurnEachAxisTheShortWay) {
  const struct {
    float startY;
    float targetY;
    RotateMode mode;
    float quarterWayY;
  } cases[] = {
      {350, 10, RotateMode::Fast, 355},          // +20 across 360
      {10, 350, RotateMode::Fast, 5},            // −20
      {0, 370, RotateMode::Fast, 2.5f},          // the target is reduced to 10 first
      {350, -350, RotateMode::Fast, 350 - 85},   // one wrap only: −700 + 360 = −340
      {0, 720, RotateMode::FastBeyond360, 180},  // the literal difference: two turns
  };
  for (const auto& c : cases) {
    rotation = Euler(0, c.startY, 0);
    RotateTo({0, c.targetY, 0}, c.mode);
    Step(0.25f);
    // A quaternion and its negation are the same rotation, so either sign passes.
    EXPECT_TRUE(SameRotation(rotation, Euler(0, c.quarterWayY, 0)) ||
                SameRotation(-rotation, Euler(0, c.quarterWayY, 0)))
        << c.startY << " → " << c.targetY;
    // The tween is only a quarter done and would go on writing to rotation in the next case.
    Tweens::KillAll();
  }
}

TEST_F(RotationTweening, SingleAxisTargetFollowsTheStartsOtherRepresentation) {
  // Euler(100, 0, 0) reads back as (80, 180, 180). Tweened naively to (120, 0, 0) it would turn
  // about all three axes; the fix keeps the turn about x alone.
  rotation = Euler(100, 0, 0);
  RotateTo({120, 0, 0});
  Step(0.5f);
  EXPECT_NEAR(Angle(rotation, Euler(110, 0, 0)), 0, 1e-2f);
  Step(0.5f);
  EXPECT_NEAR(Angle(rotation, Euler(120, 0, 0)), 0, 1e-2f);
}

TEST_F(RotationTweening, RelativeAddsTheAnglesWithoutWrapping) {
  rotation = Euler(0, 350, 0);
  RotateTo({0, 200, 0}).SetRelative();
  // Halfway to 350 + 200 = 550 is 450; shortening the +200 to −160 would lead to 270 instead.
  Step(0.5f);
  EXPECT_NEAR(Angle(rotation, Euler(0, 450, 0)), 0, 1e-2f);
}

TEST_F(RotationTweening, AxisAddModesTurnAboutLocalOrWorldAxes) {
  const glm::quat start = Euler(0, 0, 90);
  rotation = start;
  RotateTo({0, 90, 0}, RotateMode::LocalAxisAdd);
  Step(1);
  // A local turn multiplies on the right of the start rotation, a world turn on the left.
  EXPECT_NEAR(Angle(rotation, start * Euler(0, 90, 0)), 0, 1e-2f);

  rotation = start;
  RotateTo({0, 90, 0}, RotateMode::WorldAxisAdd);
  Step(1);
  EXPECT_NEAR(Angle(rotation, Euler(0, 90, 0) * start), 0, 1e-2f);
}

}  // namespace
}  // namespace engine
