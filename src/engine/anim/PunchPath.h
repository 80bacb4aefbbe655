#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// The offsets a punch swings through: out to the punch, back past the start by less and less,
// and finally exactly onto the start. Each segment is an OutQuad move from the previous offset;
// later segments last longer. Rebuilding reuses the buffers.
class PunchPath {
 public:
  // vibrato is oscillations per second; elasticity (clamped to [0, 1]) scales the swings to the
  // far side of the start.
  void Build(glm::vec3 punch, float duration, int vibrato, float elasticity);

  // The offset from the start at `time` seconds; exactly zero from the duration on.
  glm::vec3 Evaluate(float time) const;

  int segmentCount() const { return static_cast<int>(offsets_.size()); }
  glm::vec3 offset(int segment) const { return offsets_[static_cast<std::size_t>(segment)]; }
  float segmentDuration(int segment) const { return durations_[static_cast<std::size_t>(segment)]; }

 private:
  std::vector<glm::vec3> offsets_;
  std::vector<float> durations_;
  float duration_ = 0.0f;
};

}  // namespace engine
