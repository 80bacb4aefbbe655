#pragma once

#include <glm/gtc/quaternion.hpp>

namespace engine {

// Quaternion helpers with the platform's exact semantics. Angles are degrees.

// The turn between two rotations in [0, 180]; q and −q are 0 apart.
float Angle(const glm::quat& a, const glm::quat& b);

// Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1], so overshooting
// eases stop at the ends.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

}  // namespace engine
