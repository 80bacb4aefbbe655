/*
 * Fixes the rotation conventions: left-handed turns in degrees, z applied first, then x, then y,
 * and a single canonical triple when angles are read back. Vectors and composed axis turns check
 * the forward direction, and a parameter table checks the way back.
 */
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rotation, TurnsAboutEachAxisTheLeftHandedWay) {
  ExpectNear(Euler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(Euler(90, 0, 0) * glm::vec3(0, 0, 1), {0, -1, 0});
  ExpectNear(Euler(90, 0, 0) * glm::vec3(0, 1, 0), {0, 0, 1});
  ExpectNear(Euler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(Rotation, AppliesZThenXThenY) {
  // In a quaternion product the rightmost factor acts on the vector first.
  const glm::quat composed =
      AngleAxis(35, {0, 1, 0}) * AngleAxis(150, {1, 0, 0}) * AngleAxis(45, {0, 0, 1});
  EXPECT_TRUE(SameRotation(Euler(150, 35, 45), composed));
}

struct ReadBackCase {
  glm::vec3 assigned;
  glm::vec3 readBack;
};

class EulerReadBack : public testing::TestWithParam<ReadBackCase> {};

TEST_P(EulerReadBack, ReturnsTheEquivalentTripleInRange) {
  ExpectNear(EulerAngles(Euler(GetParam().assigned)), GetParam().readBack, 2e-3f);
}

// An x past 90 folds back: 150 becomes 180 − 150 = 30, with y and z each turned by 180. At x =
// ±90, y and z turn about the same line, so z reads 0 and y takes both: 30 − 20 = 10 at 90, 30 +
// 20 = 50 at −90.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerReadBack,
    testing::Values(ReadBackCase{{150, 35, 45}, {30, 215, 225}}, ReadBackCase{{0, 0, 0}, {0, 0, 0}},
                    ReadBackCase{{-10, 0, 0}, {350, 0, 0}}, ReadBackCase{{0, -90, 0}, {0, 270, 0}},
                    ReadBackCase{{0, 0, 450}, {0, 0, 90}},
                    ReadBackCase{{120, 0, 0}, {60, 180, 180}},
                    ReadBackCase{{90, 30, 0}, {90, 30, 0}}, ReadBackCase{{90, 30, 20}, {90, 10, 0}},
                    ReadBackCase{{-90, 30, 20}, {270, 50, 0}}));

TEST(Rotation, EqualityTellsAQuaternionFromItsNegation) {
  const glm::quat q = Euler(10, 20, 30);
  EXPECT_TRUE(SameRotation(q, q));
  // Both turn vectors alike, but this test compares components with their sign, unlike Angle,
  // which gives 0 for such a pair.
  EXPECT_FALSE(SameRotation(q, -q));
}

}  // namespace
}  // namespace engine
