#pragma once

#include <glm/vec3.hpp>

namespace engine {

// A half-line; the direction is kept at unit length (zero if given a near-zero vector).
class Ray {
 public:
  Ray(glm::vec3 origin, glm::vec3 direction);

  glm::vec3 origin() const { return origin_; }
  glm::vec3 direction() const { return direction_; }

  // The point distance units along the ray.
  glm::vec3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

 private:
  glm::vec3 origin_;
  glm::vec3 direction_;
};

}  // namespace engine
