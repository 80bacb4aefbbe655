/*
 * Pins down the numbers a Curve returns: between its keys, on them, beyond them under each wrap
 * mode, and for input such as infinite times, infinite tangents or no keys. Expected values are
 * worked by hand from small curves, chiefly a bent segment and the line from (1, 0) to (3, 4).
 * Exact comparisons mark results that must carry no rounding error; the tolerant ones allow for
 * float arithmetic in the interpolation or the wrapping.
 */
#include "engine/anim/Curve.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Two keys whose segment has both tangents in play: (0, 0) leaving with slope 1 and (2, 4)
// arriving flat.
Curve Bent() {
  // The later key is passed first on purpose: the constructor has to sort by time, which the check
  // on the front key relies on.
  return Curve({Keyframe(2, 4, 0, 0), Keyframe(0, 0, 0, 1)});
}

TEST(Curve, EvaluatesTheHermiteBetweenKeys) {
  // s = 0.5, m0 = 1·2, m1 = 0: 0.125·2 + 0.5·4.
  EXPECT_FLOAT_EQ(Bent().Evaluate(1), 2.25f);
  // s = 0.25: (0.015625 − 0.125 + 0.25)·2 + (−0.03125 + 0.1875)·4.
  EXPECT_FLOAT_EQ(Bent().Evaluate(0.5f), 0.28125f + 0.625f);
  EXPECT_EQ(Bent().keys().front().time, 0);
}

TEST(Curve, ClampsOutsideTheKeysAndHandlesFewKeys) {
  EXPECT_EQ(Bent().Evaluate(-5), 0);
  EXPECT_EQ(Bent().Evaluate(9), 4);
  EXPECT_EQ(Curve({Keyframe(1, 7)}).Evaluate(-3), 7);
  EXPECT_EQ(Curve({Keyframe(1, 7)}).Evaluate(3), 7);
  // With no keys at all there is no end to clamp to, and the answer is 0.
  EXPECT_EQ(Curve().Evaluate(0.5f), 0);
}

TEST(Curve, WrapsEachSideByItsOwnMode) {
  // A straight line from (1, 0) to (3, 4): value = 2·(time − 1) inside the keys.
  const struct {
    WrapMode pre;
    WrapMode post;
    float time;
    float value;
  } cases[] = {
      {WrapMode::Loop, WrapMode::Clamp, 4.5f, 4},       // post clamps whatever pre does
      {WrapMode::Clamp, WrapMode::Loop, 0.5f, 0},       // and the other way round
      {WrapMode::Clamp, WrapMode::Loop, 4.5f, 3},       // 4.5 → 2.5
      {WrapMode::Clamp, WrapMode::Loop, 5, 0},          // a whole period lands on the first key
      {WrapMode::Clamp, WrapMode::Loop, 7.5f, 1},       // several periods out: 7.5 → 1.5
      {WrapMode::Loop, WrapMode::Clamp, 0.5f, 3},       // 0.5 → 2.5
      {WrapMode::Loop, WrapMode::Clamp, -3, 0},         // −3 → 1
      {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 3},   // mirrored: 3.5 → 2.5
      {WrapMode::Clamp, WrapMode::PingPong, 5, 0},      // back at the first key
      {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 1},   // and forward again: 5.5 → 1.5
      {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 1},   // 0.5 → 1.5
      {WrapMode::PingPong, WrapMode::Clamp, -1, 4},     // −1 → 3
      {WrapMode::PingPong, WrapMode::Clamp, -2.5f, 1},  // −2.5 → 1.5
  };
  for (const auto& c : cases) {
    // The keys span 1 to 3, so a period is 2 long and starts at 1, not at 0: 7.5 lies 6.5 past the
    // first key, which leaves 0.5 and lands on 1.5.
    Curve line = Curve::Linear(1, 0, 3, 4);
    line.SetPreWrapMode(c.pre);
    line.SetPostWrapMode(c.post);
    EXPECT_NEAR(line.Evaluate(c.time), c.value, 1e-5f)
        << "time " << c.time << " pre " << static_cast<int>(c.pre) << " post "
        << static_cast<int>(c.post);
  }
}

TEST(Curve, TimesWithoutAPlaceInAPeriodTakeAnEnd) {
  for (WrapMode mode : {WrapMode::Clamp, WrapMode::Loop, WrapMode::PingPong}) {
    Curve line = Curve::Linear(1, 0, 3, 4);
    line.SetPreWrapMode(mode);
    line.SetPostWrapMode(mode);
    EXPECT_EQ(line.Evaluate(kInf), 4) << static_cast<int>(mode);
    EXPECT_EQ(line.Evaluate(-kInf), 0) << static_cast<int>(mode);
    // NaN compares false with everything, so it is neither before nor after the keys; the last
    // key's value is the fixed answer.
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 4) << static_cast<int>(mode);
  }
}

// A single key spans no time, and a remainder by a zero period would be NaN, so the wrap must be
// skipped.
TEST(Curve, WrapModesKeepOneKeyConstant) {
  for (WrapMode mode : {WrapMode::Loop, WrapMode::PingPong}) {
    Curve single({Keyframe(1, 7)});
    single.SetPreWrapMode(mode);
    single.SetPostWrapMode(mode);
    EXPECT_EQ(single.Evaluate(-3), 7);
    EXPECT_EQ(single.Evaluate(3), 7);
  }
}

TEST(Curve, FlatSegmentsHoldTheirValueToTheLastBit) {
  // Equal points of a flat edge must compare equal, or "the first of the highest" moves.
  for (float value : {0.4308f, 0.5077f, 0.0154f, 0.1f, 1.0f, -3.7f}) {
    Curve weighted = Curve::Constant(0, 1, value);
    std::vector<Keyframe> keys = weighted.keys();
    keys[0].weightedMode = WeightedMode::Out;
    keys[0].outWeight = 0.8f;
    weighted = Curve(keys);
    for (int p = 0; p <= 20; ++p) {
      const float t = static_cast<float>(p) / 20.0f;
      // Exact on purpose: the Hermite weights of the two ends need not add up to exactly 1 in
      // floats.
      EXPECT_EQ(Curve::Constant(0, 1, value).Evaluate(t), value) << value << " at " << t;
      EXPECT_EQ(weighted.Evaluate(t), value) << value << " at " << t << ", weighted";
    }
  }
}

TEST(Curve, KeysAnswerTheirOwnValues) {
  std::vector<Keyframe> keys = {Keyframe(0, 0.3f, 0, 2.7f), Keyframe(0.37f, 0, -1.3f, 4.1f),
                                Keyframe(0.81f, 0.4308f, 0.2f, -6), Keyframe(1.5f, 2, 0, 0)};
  // Makes the segment after this key weighted, so exact hits are checked next to both kinds of
  // segment.
  keys[1].weightedMode = WeightedMode::Out;
  keys[1].outWeight = 0.6f;
  const Curve curve(keys);
  for (const Keyframe& key : keys) {
    EXPECT_EQ(curve.Evaluate(key.time), key.value) << "key at " << key.time;
  }
}

TEST(Curve, InfiniteTangentMakesAStep) {
  // An infinite tangent at either end of a segment is enough: the first step comes from the left
  // key's out tangent, the second from the right key's in tangent. The earlier value holds until
  // the next key's own time.
  const Curve step({Keyframe(0, 1, 0, kInf), Keyframe(1, 3, 0, 0), Keyframe(2, 5, -kInf, 0)});
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 3);
  EXPECT_EQ(step.Evaluate(1.5f), 3);
  EXPECT_EQ(step.Evaluate(2), 5);
}

TEST(Curve, WeightedSegmentsMatchHermiteAtOneThirdAndStraightenAtZero) {
  Curve weighted = Bent();
  std::vector<Keyframe> keys = weighted.keys();
  // Only the mode changes, not the weights. A Bézier whose handles reach a third of the span is
  // the same cubic as the Hermite.
  keys[0].weightedMode = WeightedMode::Both;
  for (const float t : {0.3f, 1.0f, 1.7f}) {
    EXPECT_NEAR(Curve(keys).Evaluate(t), Bent().Evaluate(t), 1e-5f) << t;
  }
  const Curve straight({Keyframe(0, 0), Keyframe(1, 2)});
  keys = straight.keys();
  keys[0].weightedMode = WeightedMode::Out;
  keys[0].outWeight = 0;
  keys[1].weightedMode = WeightedMode::In;
  keys[1].inWeight = 0;
  // Handles of zero length sit on their keys, so the tangents drop out and the value is 2 · 0.25.
  EXPECT_NEAR(Curve(keys).Evaluate(0.25f), 0.5f, 1e-5f);
}

TEST(Curve, PresetsFollowTheirDefinitions) {
  const Curve linear = Curve::Linear(1, 2, 3, 6);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 3);
  EXPECT_FLOAT_EQ(linear.Evaluate(2.5f), 5);
  const Curve easeInOut = Curve::EaseInOut(0, 0, 2, 10);
  // s = 0.5 / 2 = 0.25, which gives 10 · 0.15625 = 1.5625.
  EXPECT_FLOAT_EQ(easeInOut.Evaluate(0.5f), 10 * (3 * 0.0625f - 2 * 0.015625f));
  EXPECT_FLOAT_EQ(Curve::Constant(0, 1, 4).Evaluate(0.3f), 4);
  // Both ends share one time, so a single key remains.
  EXPECT_EQ(Curve::Linear(1, 2, 1, 6).length(), 1);
}

TEST(Curve, AddKeyComputesSmoothTangents) {
  Curve curve;
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(4, 4), 1);
  EXPECT_EQ(curve.AddKey(1, 3), 1);
  // A taken time is refused with -1 and the key there keeps its value 3, as the slopes below show.
  EXPECT_EQ(curve.AddKey(1, 9), -1);
  const Keyframe& middle = curve.keys()[1];
  // Slopes 3 (over 1) and 1/3 (over 3), each weighted by the other side's span.
  EXPECT_FLOAT_EQ(middle.inTangent, (3.0f * 3 + 1.0f / 3 * 1) / 4);
  EXPECT_EQ(middle.inTangent, middle.outTangent);
  // Set when (0, 0) was its only neighbour: 4 / 4. The slope from (1, 3) would be 1/3, so a later
  // insert leaves this tangent alone.
  EXPECT_FLOAT_EQ(curve.keys()[2].inTangent, 1);  // the one-sided slope of the last key
}

}  // namespace
}  // namespace engine
