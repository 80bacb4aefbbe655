/*
 * Steps a xorshift32 state and maps it linearly to floats; the state 0x80000000 gives 0.
 */
#include "engine/audio/Noise.h"

namespace engine {

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::Uniform(float low, float high) {
  return low + (high - low) * (Next() * 0.5f + 0.5f);
}

}  // namespace engine
