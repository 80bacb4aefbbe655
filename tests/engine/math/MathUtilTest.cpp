/*
 * Pins the exact conventions of the scalar, angle, quaternion and vector helpers at the inputs
 * where implementations tend to differ: ties, half turns, zero lengths, reversed bounds, and
 * interpolation factors or steps outside the usual range. Most cases are one call against a value
 * worked out by hand. Game code that depends on these edge results would change behaviour if one
 * of them moved.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include "engine/math/QuaternionMath.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"

namespace engine {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  const struct {
    float in;
    float out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-2.5f, -2}, {-1.5f, -2}, {2.6f, 3}, {-0.4f, 0}};
  // The −0.4 case may give negative zero, which still compares equal to 0.
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.in), c.out) << c.in;
    EXPECT_EQ(RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(CeilToInt(-0.5f), 0);
}

TEST(Angles, DeltaAngleIsTheShortTurnWithHalfTurnsPositive) {
  const struct {
    float current, target, delta;
  } cases[] = {{0, 180, 180}, {0, -180, 180}, {10, 350, -20}, {350, 10, 20},
               {0, 540, 180}, {0, 190, -170}, {-720, 30, 30}};
  // The difference is brought into the range above −180 up to and including 180. For 0 to 190 that
  // is 190 − 360 = −170; for −720 to 30 it is 750 − 720 = 30.
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.delta) << c.current << " → " << c.target;
  }
}

TEST(Angles, LerpAndMoveTowardsAngleGoTheShortWayWithoutWrapping) {
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
  // The factor 2 is clamped to 1, giving 350 + 20 = 370, not 390 and not 10.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 2), 370);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
  // The step of 25 covers the remaining 20, so the target comes back as it was passed, 10 and not
  // 370.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 25), 10);
}

TEST(Angles, SignedAngleKeepsTheUnprojectedMagnitude) {
  // Projected onto the plane across +y both vectors point along +z; the 3-D angle is 45.
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {0, 1, 1}, {0, 1, 0}), 45, 1e-4f);
  // Left-handed: a quarter turn about +y takes +z to +x, so +x to +z is negative.
  EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-4f);
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
  // A zero cross product or one across the axis has sign +.
  EXPECT_NEAR(SignedAngle({1, 0, 0}, {-1, 0, 0}, {0, 1, 0}), 180, 1e-4f);
  // The cross product of +x and +y is along z, so its dot with the x axis is 0 and the sign falls
  // to +.
  EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 1, 0}, {1, 0, 0}), 90, 1e-4f);
  // A zero vector has no direction; the angle is defined as 0 instead of a NaN.
  EXPECT_EQ(Angle(glm::vec3(0), glm::vec3(1, 0, 0)), 0);
}

TEST(Angles, QuaternionAngleTreatsOppositeSignsAsTheSameRotation) {
  const glm::quat q = Euler(10, 20, 30);
  EXPECT_EQ(Angle(q, -q), 0);
  EXPECT_NEAR(Angle(glm::quat(1, 0, 0, 0), Euler(0, 90, 0)), 90, 1e-3f);
  const glm::quat halfway = RotateTowards(glm::quat(1, 0, 0, 0), Euler(0, 90, 0), 30);
  EXPECT_TRUE(SameRotation(halfway, Euler(0, 30, 0)));
}

TEST(Slerp, ClampsTAndTakesTheShortArc) {
  const glm::quat a(1, 0, 0, 0);
  // Negated, b is the same rotation but lies on the far side of the quaternion sphere. Without
  // flipping the sign, the blend would go the long way round.
  const glm::quat b = -Euler(0, 90, 0);
  EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), Euler(0, 45, 0)), 0, 1e-2f);
  EXPECT_NEAR(Angle(Slerp(a, b, 1.5f), Euler(0, 90, 0)), 0, 1e-2f);
  // Unclamped, 1.5 · 90 = 135 degrees runs past the target.
  EXPECT_NEAR(Angle(SlerpUnclamped(a, b, 1.5f), Euler(0, 135, 0)), 0, 1e-2f);
}

TEST(MoveTowards, StepsByAtMostTheGivenAmount) {
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3);
  EXPECT_EQ(MoveTowards(0.0f, 2.0f, 3.0f), 2);
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, -2.0f), -2);
  // At the target the scalar version counts the direction as positive and still steps by −1. The
  // vector version below stays put in the same situation.
  EXPECT_EQ(MoveTowards(5.0f, 5.0f, -1.0f), 4);

  // The distance is 5, so a step of 2 covers 2/5 of (3, 4, 0).
  const glm::vec3 step = MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2);
  EXPECT_FLOAT_EQ(step.x, 1.2f);
  EXPECT_FLOAT_EQ(step.y, 1.6f);
  EXPECT_EQ(MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 10), glm::vec3(3, 4, 0));
  EXPECT_FLOAT_EQ(MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), -1).x, -0.6f);
  // Already there: a negative step does not move away because there is no direction.
  EXPECT_EQ(MoveTowards(glm::vec3(1), glm::vec3(1), -1), glm::vec3(1));
}

TEST(Interpolation, FollowsThePlatformFormulas) {
  EXPECT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4);
  EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5);
  // Equal ends return 0, which avoids dividing by their zero difference.
  EXPECT_EQ(InverseLerp(3, 3, 7), 0);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3.5f), 0.75f);
  EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.25f), 10 * (3 * 0.0625f - 2 * 0.015625f));
  // Repeat wraps negatives upwards: −1 + 3 = 2. PingPong turns back at 2, so 3.5 has come back by
  // 1.5 to 0.5.
  EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(PingPong(3.5f, 2), 0.5f);
  EXPECT_EQ(Sign(0), 1);
  EXPECT_EQ(Clamp(5, 3, 1), 1);  // lo > hi: the hi test runs second
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
}

TEST(VectorHelpers, NormalizedAndClampMagnitude) {
  // A length of 1e-6 counts as too short to have a direction and gives zero, not a unit vector.
  EXPECT_EQ(Normalized(glm::vec3(1e-6f, 0, 0)), glm::vec3(0));
  EXPECT_FLOAT_EQ(Normalized(glm::vec3(0, 3, 4)).y, 0.6f);
  EXPECT_FLOAT_EQ(ClampMagnitude(glm::vec3(0, 3, 4), 1).z, 0.8f);
  EXPECT_EQ(ClampMagnitude(glm::vec3(0, 3, 4), 6), glm::vec3(0, 3, 4));
}

}  // namespace
}  // namespace engine
