/*
 * Turns elapsed time into an eased fraction without keeping any state. EaseValue divides the time
 * by the duration and evaluates one closed formula per curve, while the bounce and elastic curves
 * go to helpers that take the raw time and duration. The time is not clamped, so it has to lie
 * within [0, duration]; past the end InCirc, for one, would take the square root of a negative
 * number.
 */
#include "engine/anim/Ease.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kTwoPi = glm::two_pi<float>();

float OutBounce(float time, float duration) {
  float u = time / duration;
  if (u < 1.0f / 2.75f) {
    return 7.5625f * u * u;
  }
  if (u < 2.0f / 2.75f) {
    u -= 1.5f / 2.75f;
    return 7.5625f * u * u + 0.75f;
  }
  if (u < 2.5f / 2.75f) {
    u -= 2.25f / 2.75f;
    return 7.5625f * u * u + 0.9375f;
  }
  u -= 2.625f / 2.75f;
  return 7.5625f * u * u + 0.984375f;
}

// OutBounce mirrored in both time and value, so time 0 gives 1 - 1 = 0.
float InBounce(float time, float duration) {
  return 1.0f - OutBounce(duration - time, duration);
}

// Amplitudes below 1 cannot reach the ends, so they are raised to 1 with a quarter-period phase.
float ElasticPhase(float& amplitude, float period) {
  // Raised through the reference, because the caller multiplies its wave by the same amplitude.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    return period / 4.0f;
  }
  // Makes amplitude * sin(phase * 2pi / period) equal 1, which cancels the constant 1 where an Out
  // curve starts.
  return period / kTwoPi * std::asin(1.0f / amplitude);
}

float Elastic(Ease ease, float time, float duration, float amplitude, float period) {
  // The ends are returned directly, as the decaying wave still has a factor of 2^-10 there and
  // would miss 0 or 1 slightly.
  if (time == 0.0f) {
    return 0.0f;
  }
  if (ease == Ease::InOutElastic) {
    float w = time / (duration * 0.5f);
    if (w == 2.0f) {
      return 1.0f;
    }
    if (period == 0.0f) {
      period = duration * (0.3f * 1.5f);
    }
    const float phase = ElasticPhase(amplitude, period);
    // Centres the progress on the midpoint: negative is the growing half, the rest the fading one.
    // At w = 0 both formulas give 0.5, so the halves join.
    w -= 1.0f;
    if (w < 0.0f) {
      return -0.5f * (amplitude * std::exp2(10.0f * w) *
                      std::sin((w * duration - phase) * kTwoPi / period));
    }
    return amplitude * std::exp2(-10.0f * w) * std::sin((w * duration - phase) * kTwoPi / period) *
               0.5f +
           1.0f;
  }
  float u = time / duration;
  if (u == 1.0f) {
    return 1.0f;
  }
  if (period == 0.0f) {
    period = duration * 0.3f;
  }
  const float phase = ElasticPhase(amplitude, period);
  if (ease == Ease::InElastic) {
    u -= 1.0f;
    return -(amplitude * std::exp2(10.0f * u) * std::sin((u * duration - phase) * kTwoPi / period));
  }
  return amplitude * std::exp2(-10.0f * u) * std::sin((u * duration - phase) * kTwoPi / period) +
         1.0f;
}

}  // namespace

float EaseValue(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
  // Must come before the division by the duration below.
  if (duration <= 0.0f) {
    return 1.0f;
  }
  const float u = time / duration;
  const float s = overshootOrAmplitude;
  const float w = 2.0f * u;  // the progress through each half of an InOut curve
  switch (ease) {
    case Ease::Linear:
      return u;
    case Ease::InSine:
      return 1.0f - std::cos(u * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(u * kPi * 0.5f);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * u) - 1.0f);
    case Ease::InQuad:
      return u * u;
    case Ease::InOutQuad:
      if (w < 1.0f) {
        return 0.5f * w * w;
      }
      // Continues the first half without a jump: w = 1 gives 0.5 and w = 2 gives 1.
      return -0.5f * ((w - 1.0f) * (w - 3.0f) - 1.0f);
    case Ease::InCubic:
      return u * u * u;
    case Ease::OutCubic:
      return (u - 1.0f) * (u - 1.0f) * (u - 1.0f) + 1.0f;
    case Ease::InOutCubic:
      if (w < 1.0f) {
        return 0.5f * w * w * w;
      }
      return 0.5f * ((w - 2.0f) * (w - 2.0f) * (w - 2.0f) + 2.0f);
    case Ease::InQuart:
      return u * u * u * u;
    case Ease::OutQuart: {
      const float v = u - 1.0f;
      // An even power loses the sign of v, hence the negation; the odd powers of OutCubic and
      // OutQuint just add 1.
      return -(v * v * v * v - 1.0f);
    }
    case Ease::InOutQuart: {
      if (w < 1.0f) {
        return 0.5f * w * w * w * w;
      }
      const float v = w - 2.0f;
      return -0.5f * (v * v * v * v - 2.0f);
    }
    case Ease::InQuint:
      return u * u * u * u * u;
    case Ease::OutQuint: {
      const float v = u - 1.0f;
      return v * v * v * v * v + 1.0f;
    }
    case Ease::InOutQuint: {
      if (w < 1.0f) {
        return 0.5f * w * w * w * w * w;
      }
      const float v = w - 2.0f;
      return 0.5f * (v * v * v * v * v + 2.0f);
    }
    case Ease::InExpo:
      // At u = 0 the power is 2^-10, about 0.001, so the start is pinned to 0; OutExpo pins its
      // end for the same reason.
      return time == 0.0f ? 0.0f : std::exp2(10.0f * (u - 1.0f));
    case Ease::OutExpo:
      return time == duration ? 1.0f : 1.0f - std::exp2(-10.0f * u);
    case Ease::InOutExpo:
      if (time == 0.0f) {
        return 0.0f;
      }
      if (time == duration) {
        return 1.0f;
      }
      if (w < 1.0f) {
        return 0.5f * std::exp2(10.0f * (w - 1.0f));
      }
      return 0.5f * (2.0f - std::exp2(-10.0f * (w - 1.0f)));
    case Ease::InCirc:
      return -(std::sqrt(1.0f - u * u) - 1.0f);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (u - 1.0f) * (u - 1.0f));
    case Ease::InOutCirc:
      if (w < 1.0f) {
        return -0.5f * (std::sqrt(1.0f - w * w) - 1.0f);
      }
      return 0.5f * (std::sqrt(1.0f - (w - 2.0f) * (w - 2.0f)) + 1.0f);
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      // The shared parameter is the amplitude here. Its default of 1.70158 is above 1, so
      // ElasticPhase takes the arcsine.
      return Elastic(ease, time, duration, overshootOrAmplitude, period);
    case Ease::InBack:
      // Negative until u = s / (s + 1), about 0.63 for the default; u = 0.5 gives roughly -0.088.
      return u * u * ((s + 1.0f) * u - s);
    case Ease::OutBack: {
      const float v = u - 1.0f;
      return v * v * ((s + 1.0f) * v + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // A larger overshoot, since each half is scaled by 0.5. The halves still meet at 0.5,
      // because t cancels out at w = 1.
      const float t = s * 1.525f;
      if (w < 1.0f) {
        return 0.5f * (w * w * ((t + 1.0f) * w - t));
      }
      const float v = w - 2.0f;
      return 0.5f * (v * v * ((t + 1.0f) * v + t) + 2.0f);
    }
    case Ease::InBounce:
      return InBounce(time, duration);
    case Ease::OutBounce:
      return OutBounce(time, duration);
    case Ease::InOutBounce:
      // Each half runs a full bounce at double speed and half height. With duration 2 and time
      // 1.5, OutBounce(1, 2) is 0.765625, which gives about 0.883.
      if (time < duration * 0.5f) {
        return InBounce(time * 2.0f, duration) * 0.5f;
      }
      return OutBounce(time * 2.0f - duration, duration) * 0.5f + 0.5f;
    // Both leave the switch for the OutQuad formula below, where u = 0.5 gives 0.75.
    case Ease::Unset:
    case Ease::OutQuad:
      break;
  }
  return -u * (u - 2.0f);
}

}  // namespace engine
