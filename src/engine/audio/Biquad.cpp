/*
 * Computes normalised coefficients for three filter shapes and runs them over a signal, one sample
 * per call. Each filter carries its last two inputs and outputs, so a separate signal needs its
 * own instance.
 */
#include "engine/audio/Biquad.h"

#include <cmath>
#include <numbers>

namespace engine {

Biquad Biquad::LowPass(float hz, float q, float rate) {
  return Make(Kind::LowPass, hz, q, rate);
}

Biquad Biquad::HighPass(float hz, float q, float rate) {
  return Make(Kind::HighPass, hz, q, rate);
}

Biquad Biquad::BandPass(float hz, float q, float rate) {
  return Make(Kind::BandPass, hz, q, rate);
}

float Biquad::operator()(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values move first; otherwise x1_ and y1_ would be overwritten before they are saved.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

Biquad Biquad::Make(Kind kind, float hz, float q, float rate) {
  const float w = 2.0f * std::numbers::pi_v<float> * hz / rate;
  const float alpha = std::sin(w) / (2.0f * q);
  const float c = std::cos(w);
  Biquad f;
  // Dividing by a0 makes the leading output coefficient 1, which is why operator() never divides.
  const float a0 = 1.0f + alpha;
  switch (kind) {
    case Kind::LowPass:
      f.b0_ = f.b2_ = (1.0f - c) / 2.0f / a0;
      f.b1_ = (1.0f - c) / a0;
      break;
    case Kind::HighPass:
      f.b0_ = f.b2_ = (1.0f + c) / 2.0f / a0;
      f.b1_ = -(1.0f + c) / a0;
      break;
    case Kind::BandPass:
      f.b0_ = alpha / a0;
      f.b1_ = 0.0f;
      f.b2_ = -alpha / a0;
      break;
  }
  f.a1_ = -2.0f * c / a0;
  f.a2_ = (1.0f - alpha) / a0;
  return f;
}

}  // namespace engine
