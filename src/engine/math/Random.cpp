/*
 * Runs one process-wide PCG32 generator behind static functions. Shared creates it on first use
 * from an entropy seed, and every draw advances the same state, so adding or reordering draws
 * changes all later results.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005u;
constexpr std::uint64_t kIncrement = 1442695040888963407u;

std::uint64_t EntropySeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

struct Generator {
  std::uint64_t seed = 0;
  std::uint64_t state = 0;

  explicit Generator(std::uint64_t value) { Restart(value); }

  // The reference seeding: one step from zero, add the seed, one more step.
  void Restart(std::uint64_t value) {
    seed = value;
    state = 0;
    Step();
    state += value;
    Step();
  }

  std::uint32_t Step() {
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right; the mask turns the shift of 32 at rotation 0, which would be undefined, into
    // 0.
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
  }
};

Generator& Shared() {
  static Generator generator(EntropySeed());
  return generator;
}

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
  Shared().Restart(seed);
}

std::uint64_t Random::seed() {
  return Shared().seed;
}

std::uint32_t Random::Next() {
  return Shared().Step();
}

float Random::Value() {
  // A float holds 24 bits exactly, so the largest draw gives 16777215/16777216 and never rounds up
  // to 1.
  return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

glm::vec3 Random::OnUnitSphere() {
  // Separate statements fix the draw order, z before azimuth, which a replay depends on.
  const float z = 2.0f * Value() - 1.0f;
  const float azimuth = glm::two_pi<float>() * Value();
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {ring * std::cos(azimuth), ring * std::sin(azimuth), z};
}

}  // namespace engine
