#pragma once

#include <array>

#include <glm/vec4.hpp>

namespace engine {

// A start value: constant when min equals max, otherwise uniform between the two.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;

  MinMaxFloat() = default;
  MinMaxFloat(float value) : min(value), max(value) {}
  MinMaxFloat(float low, float high) : min(low), max(high) {}

  // t in [0, 1] picks the value between min and max.
  float Evaluate(float t) const { return min + (max - min) * t; }
};

// A start colour, constant or uniform between two colours (one random blend for all channels).
struct MinMaxColor {
  glm::vec4 min{1.0f};
  glm::vec4 max{1.0f};

  MinMaxColor() = default;
  MinMaxColor(glm::vec4 color) : min(color), max(color) {}
  MinMaxColor(glm::vec4 low, glm::vec4 high) : min(low), max(high) {}

  glm::vec4 Evaluate(float t) const { return min + (max - min) * t; }
};

struct GradientKey {
  float time = 0.0f;  // 0..1 of a particle's life
  glm::vec4 color{1.0f};
};

// Colour over a particle's life from one to three keys, linear between them and held beyond the
// first and last. Keys must be given in time order.
class ColorGradient {
 public:
  static constexpr int kMaxKeys = 3;

  ColorGradient() = default;
  ColorGradient(glm::vec4 start, glm::vec4 end);
  ColorGradient(glm::vec4 start, float middleTime, glm::vec4 middle, glm::vec4 end);

  glm::vec4 Evaluate(float t) const;
  int keyCount() const { return count_; }

 private:
  std::array<GradientKey, kMaxKeys> keys_{};
  int count_ = 1;
};

}  // namespace engine
