/*
 * Stores a plane as unit normal and offset, so that a dot product plus the offset gives a point's
 * signed distance.
 */
#include "engine/math/Plane.h"

#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"
#include "engine/math/VectorMath.h"

namespace engine {

Plane::Plane(glm::vec3 normal, glm::vec3 point)
    : normal_(Normalized(normal)), distance_(-glm::dot(normal_, point)) {}

float Plane::GetDistanceToPoint(glm::vec3 point) const {
  return glm::dot(normal_, point) + distance_;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float alongNormal = glm::dot(ray.direction(), normal_);
  const float fromOrigin = -glm::dot(ray.origin(), normal_) - distance_;
  if (Approximately(alongNormal, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  // Height 10 above a floor, heading straight down: -10 / -1 = 10. A plane behind the origin
  // leaves enter negative and returns false.
  enter = fromOrigin / alongNormal;
  return enter > 0.0f;
}

}  // namespace engine
