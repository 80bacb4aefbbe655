/*
 * Evaluates a colour gradient by finding the first key at or after t and blending towards it from
 * the key before.
 */
#include "engine/fx/ParticleValues.h"

namespace engine {

ColorGradient::ColorGradient(glm::vec4 start, glm::vec4 end)
    : keys_{GradientKey{0.0f, start}, GradientKey{1.0f, end}, GradientKey{}}, count_(2) {}

ColorGradient::ColorGradient(glm::vec4 start, float middleTime, glm::vec4 middle, glm::vec4 end)
    : keys_{GradientKey{0.0f, start}, GradientKey{middleTime, middle}, GradientKey{1.0f, end}},
      count_(3) {}

glm::vec4 ColorGradient::Evaluate(float t) const {
  if (t <= keys_[0].time) {
    return keys_[0].color;
  }
  for (int i = 1; i < count_; ++i) {
    const GradientKey& a = keys_[i - 1];
    const GradientKey& b = keys_[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // With keys at 0, 0.25 and 1, t = 0.5 falls between the last two and u is 0.25 / 0.75, a
      // third.
      const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
      return a.color + (b.color - a.color) * u;
    }
  }
  return keys_[count_ - 1].color;
}

}  // namespace engine
