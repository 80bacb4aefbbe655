/*
 * Angle, length and stepping helpers for vectors, each guarding the division or acos that
 * degenerate input would turn into NaN.
 */
#include "engine/math/VectorMath.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/math/MathUtil.h"

namespace engine {

float Angle(glm::vec3 from, glm::vec3 to) {
  const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) {
    return 0.0f;
  }
  // Rounding can push the cosine of parallel vectors just past 1.
  const float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * (180.0f / glm::pi<float>());
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
  return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

glm::vec3 Normalized(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength) {
  const float squared = glm::dot(v, v);
  if (squared > maxLength * maxLength) {
    return v / std::sqrt(squared) * maxLength;
  }
  return v;
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
  const glm::vec3 delta = target - current;
  const float squared = glm::dot(delta, delta);
  // Coincident points return early because delta / 0 would be NaN. The sign test is needed since
  // squaring hides a negative maxDistance: from 0 to 10, a maxDistance of 3 gives 3 and -3 gives
  // -3.
  if (squared == 0.0f || (maxDistance >= 0.0f && squared <= maxDistance * maxDistance)) {
    return target;
  }
  return current + delta / std::sqrt(squared) * maxDistance;
}

}  // namespace engine
