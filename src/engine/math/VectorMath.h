#pragma once

#include <glm/vec3.hpp>

namespace engine {

// Vector helpers with the platform's exact semantics. Angles are degrees.

// The full 3-D angle between a and b in [0, 180]; 0 when either is (nearly) zero.
float Angle(glm::vec3 from, glm::vec3 to);

// Angle(from, to) signed by which side of axis the turn lies on. The magnitude is the unprojected
// 3-D angle: axis only picks the sign, and a zero cross product counts as positive.
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);

// The unit vector along v, or zero when |v| ≤ 1e-5.
glm::vec3 Normalized(glm::vec3 v);

glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength);

// A negative maxDistance moves away from target and never snaps onto it.
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);

}  // namespace engine
