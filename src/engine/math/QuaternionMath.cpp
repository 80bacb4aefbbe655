/*
 * Measures the turn between unit quaternions and interpolates along it. RotateTowards turns a
 * degree budget into a fraction of the measured angle for SlerpUnclamped, which Slerp wraps with a
 * clamped t.
 */
#include "engine/math/QuaternionMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/math/MathUtil.h"

namespace engine {

float Angle(const glm::quat& a, const glm::quat& b) {
  // Rounding can lift the dot product past 1, where acos returns NaN. The acos is half the turn:
  // 0.7071 gives 45, doubled to 90 degrees.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * (180.0f / glm::pi<float>());
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat end = b;
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    // The negated end is the same rotation but lies on the shorter arc.
    end = -b;
    cosine = -cosine;
  }
  glm::quat result;
  if (cosine > 1.0f - 1e-6f) {
    // Too close for a stable sine division; the blend is then indistinguishable from the arc.
    result = a + (end - a) * t;
  } else {
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    result = a * (std::sin((1.0f - t) * angle) / sine) + end * (std::sin(t * angle) / sine);
  }
  return glm::normalize(result);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero.
  if (angle == 0.0f) {
    return to;
  }
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
