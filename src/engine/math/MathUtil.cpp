/*
 * Scalar rounding, interpolation, wrapping and stepping; the angle functions reduce to DeltaAngle,
 * which itself rests on Repeat.
 */
#include "engine/math/MathUtil.h"

#include <cfloat>
#include <cmath>

namespace engine {

// rint follows the current rounding mode, which is round-to-nearest-even unless someone changed
// it; std::round would send halves away from zero.
float Round(float f) {
  return static_cast<float>(std::rint(static_cast<double>(f)));
}
int RoundToInt(float f) {
  return static_cast<int>(Round(f));
}
int FloorToInt(float f) {
  return static_cast<int>(std::floor(f));
}
int CeilToInt(float f) {
  return static_cast<int>(std::ceil(f));
}

float InverseLerp(float a, float b, float value) {
  // Also works for a falling range: InverseLerp(10, 0, 2.5) is 0.75.
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Repeat(float t, float length) {
  // Repeat(-30, 360) has floor -1 and gives 330. The clamp catches rounding that lands just
  // outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // PingPong(5, 3) wraps to 5 within 6, then gives 3 - 2 = 1.
  return length - std::abs(t - length);
}

bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::fmax(1e-6f * std::fmax(std::abs(a), std::abs(b)), FLT_TRUE_MIN * 8.0f);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) {
    delta -= 360.0f;
  }
  return delta;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) {
    return target;
  }
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) {
    return target;
  }
  // Aims at the equivalent angle nearest to current, so 350 towards 10 by 5 gives 355.
  return MoveTowards(current, current + delta, maxDelta);
}

}  // namespace engine
