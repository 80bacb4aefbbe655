#pragma once

#include <glm/vec3.hpp>

namespace engine {

// The critically damped spring step: moves current toward target and updates velocity (units per
// second) in place. maxSpeed caps how far behind the target the spring may lag (pass kInfinity
// for no cap); deltaTime is the frame's step. A zero deltaTime returns current and keeps the
// velocity as it was, for the float and the vector form alike.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);

// SmoothDamp toward the nearest equivalent of target; the result is not wrapped into [0, 360).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);

}  // namespace engine
