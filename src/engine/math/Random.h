#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

// The one generator every random draw of the game comes from, so that a run can be replayed from
// its seed and a test can pin its draws. It starts from an entropy seed; SetSeed restarts it.
//
// The bits are PCG32 (64-bit linear congruential state, xorshift-rotate output), and every
// distribution below is spelt out here rather than taken from the standard library, whose
// distributions differ between implementations:
// - Value: the top 24 bits of one draw times 2^-24, one of 2^24 evenly spaced floats in [0, 1).
// - Range(min, max): min + (max − min)·Value().
// - OnUnitSphere: two Values u, v; z = 2u − 1, azimuth 2π·v, the point (√(1 − z²)·cos, ·sin, z),
//   uniform over the sphere by Archimedes' hat-box theorem.
// One thread only, like the rest of the game.
class Random {
 public:
  static void SetSeed(std::uint64_t seed);
  // The seed of the current sequence, so a run seeded from entropy can still be logged.
  static std::uint64_t seed();

  static std::uint32_t Next();
  static float Value();
  static float Range(float min, float max);
  static glm::vec3 OnUnitSphere();
};

}  // namespace engine
