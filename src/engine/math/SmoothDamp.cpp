/*
 * Advances a damped spring by one step for floats, vectors and angles. The float and vector forms
 * share MakeSpring, move the target closer when the lag is too large, integrate, then stop at the
 * real target on overshoot. The caller's velocity carries the state from one call to the next, so
 * each animated value needs its own.
 */
#include "engine/math/SmoothDamp.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

struct Spring {
  float smoothTime;
  float omega;
  float decay;  // a polynomial stand-in for exp(−omega·dt) that the platform uses
};

Spring MakeSpring(float smoothTime, float deltaTime) {
  // Keeps omega finite: a smoothTime of 0 is raised to 0.0001, giving omega 20000.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // With smoothTime 0.5 and deltaTime 0.1, omega is 4, x is 0.4 and the decay 1 / 1.49184 =
  // 0.6703.
  return {smoothTime, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  const Spring spring = MakeSpring(smoothTime, deltaTime);
  const float originalTarget = target;
  const float maxChange = maxSpeed * spring.smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  // With maxSpeed 10 and smoothTime 0.5 the lag is capped at 5, so going from 0 to 100 aims at 5
  // for this step.
  target = current - change;

  const float temp = (velocity + spring.omega * change) * deltaTime;
  float newVelocity = (velocity - spring.omega * temp) * spring.decay;
  float output = target + (change + temp) * spring.decay;

  // The strict comparisons are deliberate: when current already equals the target, an output
  // below it snaps back but an output above it is let through.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // A zero step lands here when current already equals the target; the velocity must then
    // survive.
    newVelocity = deltaTime != 0.0f ? 0.0f : velocity;
  }
  velocity = newVelocity;
  return output;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
  const Spring spring = MakeSpring(smoothTime, deltaTime);
  const glm::vec3 originalTarget = target;
  const float maxChange = maxSpeed * spring.smoothTime;
  glm::vec3 change = current - target;
  const float squared = glm::dot(change, change);
  // True only for a non-zero squared length, so the division is defined; an infinite cap never
  // enters.
  if (squared > maxChange * maxChange) {
    change = change / std::sqrt(squared) * maxChange;
  }
  target = current - change;

  const glm::vec3 temp = (velocity + spring.omega * change) * deltaTime;
  glm::vec3 newVelocity = (velocity - spring.omega * temp) * spring.decay;
  glm::vec3 output = target + (change + temp) * spring.decay;

  // Positive once the output has passed the target along the direction of travel. When current
  // equals the target the dot product is 0, so nothing snaps.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    newVelocity = deltaTime != 0.0f ? glm::vec3(0.0f) : velocity;
  }
  velocity = newVelocity;
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // From 350 toward 10 the spring aims at 370, not back through 180.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
