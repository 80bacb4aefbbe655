#include "engine/math/SmoothDamp.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// smoothTime 1 and dt 0.1 give omega = 2, x = 0.2 and the decay
// e = 1 / (1 + 0.2 + 0.48·0.04 + 0.235·0.008) = 1 / 1.22108 = 0.8189472.
constexpr float kDecay = 0.8189472f;

TEST(SmoothDamp, FollowsTheSpringStepFromRest) {
  float velocity = 0;
  // Δ = −10, k = (0 + 2·−10)·0.1 = −2, v = (0 + 2·2)·e, y = 10 + (−10 − 2)·e.
  float value = SmoothDamp(0, 10, velocity, 1, kInfinity, 0.1f);
  EXPECT_NEAR(value, 10 - 12 * kDecay, 1e-5f);
  EXPECT_NEAR(velocity, 4 * kDecay, 1e-5f);
  EXPECT_NEAR(value, 0.172636f, 1e-5f);

  // Δ = −9.827364, k = (3.275789 − 19.654728)·0.1 = −1.637894,
  // v = (3.275789 + 3.275788)·e = 5.365387, y = 10 − 11.465258·e = 0.610559.
  value = SmoothDamp(value, 10, velocity, 1, kInfinity, 0.1f);
  EXPECT_NEAR(value, 0.610559f, 1e-4f);
  EXPECT_NEAR(velocity, 5.365387f, 1e-4f);
}

TEST(SmoothDamp, MaxSpeedLimitsTheLag) {
  float velocity = 0;
  // Δ is clamped to −2·1: target' = 2, k = −0.4, v = 0.8·e, y = 2 − 2.4·e.
  const float value = SmoothDamp(0, 10, velocity, 1, 2, 0.1f);
  EXPECT_NEAR(value, 2 - 2.4f * kDecay, 1e-5f);
  EXPECT_NEAR(velocity, 0.8f * kDecay, 1e-5f);
}

TEST(SmoothDamp, SnapsOntoTheTargetInsteadOfOvershooting) {
  float velocity = 5;
  // y = 10 + (−0.01 + 0.498)·e would pass 10.
  EXPECT_EQ(SmoothDamp(9.99f, 10, velocity, 1, kInfinity, 0.1f), 10);
  EXPECT_EQ(velocity, 0);
}

TEST(SmoothDamp, ZeroStepReturnsCurrentAndKeepsVelocity) {
  float velocity = 1.5f;
  EXPECT_EQ(SmoothDamp(3, 10, velocity, 1, kInfinity, 0), 3);
  EXPECT_EQ(velocity, 1.5f);
  velocity = 1.5f;
  EXPECT_EQ(SmoothDamp(10, 10, velocity, 1, kInfinity, 0), 10);
  EXPECT_EQ(velocity, 1.5f);

  glm::vec3 vectorVelocity(1, 2, 3);
  EXPECT_EQ(SmoothDamp(glm::vec3(4), glm::vec3(4), vectorVelocity, 1, kInfinity, 0), glm::vec3(4));
  EXPECT_EQ(vectorVelocity, glm::vec3(1, 2, 3));
}

TEST(SmoothDamp, VectorClampsTheLengthOfTheLag) {
  glm::vec3 velocity(0);
  glm::vec3 value = SmoothDamp(glm::vec3(0), glm::vec3(10, 0, 0), velocity, 1, kInfinity, 0.1f);
  EXPECT_NEAR(value.x, 0.172636f, 1e-5f);
  EXPECT_NEAR(velocity.x, 4 * kDecay, 1e-5f);

  // |Δ| = 10 is cut to 2 along (0.6, 0.8): target' = (1.2, 1.6), y = target' + 1.2·Δ̂·(−2)·e.
  velocity = glm::vec3(0);
  value = SmoothDamp(glm::vec3(0), glm::vec3(6, 8, 0), velocity, 1, 2, 0.1f);
  EXPECT_NEAR(value.x, 1.2f - 1.44f * kDecay, 1e-5f);
  EXPECT_NEAR(value.y, 1.6f - 1.92f * kDecay, 1e-5f);
  EXPECT_EQ(value.z, 0);
}

TEST(SmoothDamp, AngleHeadsForTheNearestEquivalentAndDoesNotWrap) {
  float velocity = 0;
  // The target 10 becomes 350 + 20 = 370: Δ = −20, k = −4, v = 8·e, y = 370 − 24·e.
  const float value = SmoothDampAngle(350, 10, velocity, 1, kInfinity, 0.1f);
  EXPECT_NEAR(value, 370 - 24 * kDecay, 1e-3f);
  EXPECT_NEAR(velocity, 8 * kDecay, 1e-4f);
}

}  // namespace
}  // namespace engine
