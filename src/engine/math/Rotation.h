#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The world is left-handed with y up; a positive turn about an axis is clockwise when seen from
// the axis' positive end. Angles are degrees.

// The rotation of the Euler triple: z about Z first, then x about X, then y about Y.
glm::quat Euler(glm::vec3 degrees);
inline glm::quat Euler(float x, float y, float z) {
  return Euler(glm::vec3(x, y, z));
}

// One Euler triple of the rotation, each component in [0, 360) and x in [0, 90] or [270, 360).
// It is usually not the triple that was assigned: (150, 35, 45) reads back as (30, 215, 225).
glm::vec3 EulerAngles(const glm::quat& rotation);

glm::quat AngleAxis(float degrees, glm::vec3 axis);

// The platform's equality of rotations: q and -q compare unequal although they turn alike.
bool SameRotation(const glm::quat& a, const glm::quat& b);

}  // namespace engine
