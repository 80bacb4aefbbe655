#pragma once

namespace engine {

// A second-order filter in the usual cookbook forms, run one sample at a time; used to shape
// noise and tones.
class Biquad {
 public:
  // `hz` is the corner (or centre) frequency, `q` the resonance, `rate` the sample rate.
  static Biquad LowPass(float hz, float q, float rate);
  static Biquad HighPass(float hz, float q, float rate);
  static Biquad BandPass(float hz, float q, float rate);

  // Filters the next sample.
  float operator()(float x);

 private:
  enum class Kind { LowPass, HighPass, BandPass };
  static Biquad Make(Kind kind, float hz, float q, float rate);

  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace engine
