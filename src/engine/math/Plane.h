#pragma once

#include <glm/vec3.hpp>

#include "engine/math/Ray.h"

namespace engine {

// The points p with dot(normal, p) + distance == 0; the normal is kept at unit length.
class Plane {
 public:
  Plane(glm::vec3 normal, glm::vec3 point);

  glm::vec3 normal() const { return normal_; }
  float distance() const { return distance_; }

  float GetDistanceToPoint(glm::vec3 point) const;

  // enter receives the distance along the ray to the plane, negative when the plane lies behind
  // the origin, 0 when the ray runs parallel to it. Only a hit in front of the origin returns
  // true.
  bool Raycast(const Ray& ray, float& enter) const;

 private:
  glm::vec3 normal_;
  float distance_;
};

}  // namespace engine
