#pragma once

#include <limits>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Scalar helpers with the platform's exact semantics. Angles are degrees.

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// +1 for zero, unlike a mathematical sign.
inline float Sign(float f) {
  return f >= 0.0f ? 1.0f : -1.0f;
}

// The tests run lo first, so lo > hi gives lo for values below lo and hi otherwise.
inline float Clamp(float value, float lo, float hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}
inline int Clamp(int value, int lo, int hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}
inline float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

// Nearest integer with halves going to the even neighbour (2.5 → 2, −2.5 → −2).
float Round(float f);
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
template <class V>
requires(std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
         std::is_same_v<V, glm::vec4>) V LerpUnclamped(const V& a, const V& b, float t) {
  return a + (b - a) * t;
}
template <class V>
requires(std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
         std::is_same_v<V, glm::vec4>) V Lerp(const V& a, const V& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

// 0 when a == b rather than a division by zero.
float InverseLerp(float a, float b, float value);
float SmoothStep(float from, float to, float t);

// t wrapped into [0, length]; negative t wraps from the top.
float Repeat(float t, float length);
float PingPong(float t, float length);

// Relative tolerance of 1e-6 with a floor of eight smallest floats.
bool Approximately(float a, float b);

// Shortest signed turn from current to target, in (−180, 180].
float DeltaAngle(float current, float target);
// Interpolates the short way round; the result is not wrapped into [0, 360).
float LerpAngle(float a, float b, float t);

// A negative maxDelta moves away from target.
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);

}  // namespace engine
