/*
 * Build lays a punch out as a table of target offsets and segment durations, and Evaluate walks
 * that table from the start on each call. Build has to run first; until then the result is zero
 * for any time from 0 on.
 */
#include "engine/anim/PunchPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/VectorMath.h"

namespace engine {

void PunchPath::Build(glm::vec3 punch, float duration, int vibrato, float elasticity) {
  // At least two segments: one out to the punch and one home.
  const int count =
      std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)));
  const float countF = static_cast<float>(count);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  const float strength = glm::length(punch);

  offsets_.resize(static_cast<std::size_t>(count));
  durations_.resize(static_cast<std::size_t>(count));
  float total = 0.0f;
  for (int i = 0; i < count; ++i) {
    // Raw lengths grow linearly and are scaled afterwards to fill the duration. Four segments over
    // 1 s start as 0.25, 0.5, 0.75 and 1, sum to 2.5 and end as 0.1, 0.2, 0.3 and 0.4.
    const float raw = duration * static_cast<float>(i + 1) / countF;
    durations_[static_cast<std::size_t>(i)] = raw;
    total += raw;
    glm::vec3 offset(0.0f);
    // The last segment matches neither branch and keeps the zero offset, which brings the path
    // home.
    if (i == 0) {
      offset = punch;
    } else if (i < count - 1) {
      const float swing = strength * (1.0f - static_cast<float>(i) / countF);
      offset =
          i % 2 == 1 ? -ClampMagnitude(punch, swing * elasticity) : ClampMagnitude(punch, swing);
    }
    offsets_[static_cast<std::size_t>(i)] = offset;
  }
  duration_ = duration;
  const float scale = duration / total;
  for (float& segment : durations_) {
    segment *= scale;
  }
}

glm::vec3 PunchPath::Evaluate(float time) const {
  // Summing the segment durations need not give the duration back exactly, and the end must be
  // exactly the start.
  if (time >= duration_) {
    return glm::vec3(0.0f);
  }
  glm::vec3 from(0.0f);
  for (std::size_t i = 0; i < offsets_.size(); ++i) {
    if (time < durations_[i]) {
      const float u = time / durations_[i];
      const float eased = -u * (u - 2.0f);
      return from + (offsets_[i] - from) * eased;
    }
    // From here the time counts from the start of the next segment.
    time -= durations_[i];
    from = offsets_[i];
  }
  return offsets_.empty() ? glm::vec3(0.0f) : offsets_.back();
}

}  // namespace engine
