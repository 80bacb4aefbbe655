/*
 * Converts between Euler degrees and quaternions. Euler multiplies out the three half-angle turns,
 * EulerAngles inverts that product, and both depend on the same Z, X, Y order.
 */
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float kDegToRad = glm::pi<float>() / 180.0f;
constexpr float kRadToDeg = 180.0f / glm::pi<float>();

// Values within 0.0001 rad below 0 or below 360 are kept as they are rather than wrapped.
float MakePositive(float degrees) {
  // About -0.00573 degrees, so -10 becomes 350 while -0.001 stays.
  constexpr float kNegativeFlip = -0.0001f * kRadToDeg;
  if (degrees < kNegativeFlip) {
    degrees += 360.0f;
  } else if (degrees > 360.0f + kNegativeFlip) {
    degrees -= 360.0f;
  }
  return degrees;
}

}  // namespace

glm::quat Euler(glm::vec3 degrees) {
  const glm::vec3 half = degrees * (0.5f * kDegToRad);
  const float sx = std::sin(half.x), cx = std::cos(half.x);
  const float sy = std::sin(half.y), cy = std::cos(half.y);
  const float sz = std::sin(half.z), cz = std::cos(half.z);
  glm::quat q;
  q.x = sx * cy * cz + sy * sz * cx;
  q.y = sy * cx * cz - sx * sz * cy;
  q.z = sz * cx * cy - sx * sy * cz;
  q.w = cx * cy * cz + sy * sz * sx;
  return q;
}

glm::vec3 EulerAngles(const glm::quat& q) {
  // The sine of the x turn; near ±1 the general y and z formulas degenerate to atan2(0, 0).
  const float sinX = 2.0f * (q.x * q.w - q.y * q.z);
  glm::vec3 radians;
  if (std::abs(sinX) >= 1.0f - 2e-6f) {
    // Gimbal lock: z is indistinguishable from y, so all of the remaining turn goes to y.
    radians.x = std::copysign(glm::half_pi<float>(), sinX);
    // At x = 90 only y - z survives: (90, 50, 20) reads back as (90, 30, 0).
    radians.y = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    radians.z = 0.0f;
  } else {
    // asin yields only -90 to 90, which MakePositive maps to [0, 90] or [270, 360).
    radians.x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    radians.y =
        std::atan2(2.0f * (q.x * q.z + q.y * q.w), q.w * q.w + q.z * q.z - q.x * q.x - q.y * q.y);
    radians.z =
        std::atan2(2.0f * (q.x * q.y + q.z * q.w), q.w * q.w + q.y * q.y - q.x * q.x - q.z * q.z);
  }
  const glm::vec3 degrees = radians * kRadToDeg;
  return {MakePositive(degrees.x), MakePositive(degrees.y), MakePositive(degrees.z)};
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
  // The axis need not be unit length, but a zero one normalises to NaN.
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

bool SameRotation(const glm::quat& a, const glm::quat& b) {
  // The tolerance amounts to a turn of roughly 0.16 degrees.
  return glm::dot(a, b) > 1.0f - 1e-6f;
}

}  // namespace engine
