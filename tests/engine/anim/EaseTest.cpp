/*
 * Samples the easing function EaseValue, which takes a curve, an elapsed time and a duration and
 * returns the progress, and compares it with known values. Both ends of the curves are checked
 * first, then interior points, then the curves that leave the range from 0 to 1. The tests call
 * the function directly and share no state.
 */
#include "engine/anim/Ease.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by integer value, so a curve numbered above InOutBounce would go untested.
  for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_NEAR(EaseValue(ease, 0, 2), 0, 1e-3f) << e;
    EXPECT_NEAR(EaseValue(ease, 2, 2), 1, 1e-6f) << e;
  }
}

TEST(Ease, KnownMidpoints) {
  const struct {
    Ease ease;
    float u;
    float value;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Unset, 0.5f, 0.75f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutSine, 1.0f / 3, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutBack, 0.5f, 0.5f},     {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    // Time and duration are both scaled by 4, so the division is tested too: u = 0.25 becomes time
    // 1 of 4.
    EXPECT_NEAR(EaseValue(c.ease, c.u * 4, 4), c.value, 1e-5f) << static_cast<int>(c.ease);
  }
}

TEST(Ease, OutBackOvershootsToAboutOnePointOneNearFiftyEightPercent) {
  float peak = 0;
  float at = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float u = static_cast<float>(i) / 1000;
    const float value = EaseValue(Ease::OutBack, u, 1);
    if (value > peak) {
      peak = value;
      at = u;
    }
  }
  EXPECT_NEAR(peak, 1.1f, 5e-4f);
  EXPECT_NEAR(at, 0.58f, 0.01f);
  // A larger overshoot peaks higher.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.58f, 1, 3), peak);
}

TEST(Ease, ElasticOscillatesAroundTheEnd) {
  float highest = 0;
  float lowest = 0;
  for (int i = 0; i <= 100; ++i) {
    highest = std::max(highest, EaseValue(Ease::OutElastic, static_cast<float>(i) / 100, 1));
    lowest = std::min(lowest, EaseValue(Ease::InElastic, static_cast<float>(i) / 100, 1));
  }
  EXPECT_GT(highest, 1.3f);
  EXPECT_LT(lowest, -0.3f);
}

TEST(Ease, ZeroDurationIsAlreadyAtTheEnd) {
  // 0 / 0 has no value, so a zero duration must be answered without dividing.
  EXPECT_EQ(EaseValue(Ease::InQuad, 0, 0), 1);
}

}  // namespace
}  // namespace engine
