#pragma once

#include <cstdint>

namespace engine {

// Deterministic white noise (xorshift32): the same seed gives the same sound every run, on every
// machine. Seed 0 is a fixed point of the generator (a constant -1); any other seed is noise.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}

  // The next sample, in [-1, 1].
  float Next();
  // A draw from [low, high], for the random choices a recipe makes (onsets, pitches).
  float Uniform(float low, float high);

 private:
  std::uint32_t state_;
};

}  // namespace engine
