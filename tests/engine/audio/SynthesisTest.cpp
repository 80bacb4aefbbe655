#include "engine/audio/Synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/Biquad.h"
#include "engine/audio/Noise.h"

namespace engine {
namespace {

constexpr float kRate = 44100.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Peak(std::span<const float> samples) {
  float most = 0.0f;
  for (float x : samples) {
    most = std::max(most, std::abs(x));
  }
  return most;
}

TEST(Synthesis, StrikeIsSilentBeforeItsOnsetAndRisesWithoutAStep) {
  EXPECT_EQ(Synthesis::Strike(-1e-4f, 0.01f, 0.1f), 0.0f);
  EXPECT_EQ(Synthesis::Strike(0.0f, 0.01f, 0.1f), 0.0f);
  // Where the rise ends, the decay takes over at the same value.
  EXPECT_NEAR(Synthesis::Strike(0.01f - 1e-6f, 0.01f, 0.1f), Synthesis::Strike(0.01f, 0.01f, 0.1f),
              1e-4f);
  EXPECT_FLOAT_EQ(Synthesis::Strike(0.2f, 0.01f, 0.1f), std::exp(-2.0f));
}

TEST(Synthesis, AFinishedOneShotStartsAndEndsAtZeroAtItsPeak) {
  std::vector<float> tone(400, 0.0f);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    tone[i] = 3.0f * std::sin(kTwoPi * 440.0f * static_cast<float>(i) / kRate) + 1.0f;
  }
  Synthesis::FinishOneShot(tone, 0.5f, 50);
  EXPECT_EQ(tone.front(), 0.0f);
  EXPECT_LT(std::abs(tone.back()), 0.5f * 0.01f);
  EXPECT_FLOAT_EQ(Peak(tone), 0.5f);

  // A fade longer than the clip is held to half of it each way; silence stays silence.
  std::vector<float> shortClip{1.0f, 1.0f, 1.0f, 1.0f};
  Synthesis::FinishOneShot(shortClip, 0.5f, 100);
  EXPECT_EQ(shortClip[0], 0.0f);
  EXPECT_FLOAT_EQ(Peak(shortClip), 0.5f);
  std::vector<float> silence(8, 0.0f);
  Synthesis::FinishOneShot(silence, 0.5f, 2);
  EXPECT_EQ(silence, std::vector<float>(8, 0.0f));
}

TEST(Synthesis, ALoopKeepsWholeCyclesInPhaseAndWrapsSmoothly) {
  const int length = 4410;  // ten cycles of 100 Hz
  const int overlap = 441;
  std::vector<float> stream(static_cast<std::size_t>(length + overlap));
  for (std::size_t i = 0; i < stream.size(); ++i) {
    stream[i] = std::sin(kTwoPi * 100.0f * static_cast<float>(i) / kRate);
  }
  const std::vector<float> loop = Synthesis::MakeLoop(stream, length, 0.5f);
  ASSERT_EQ(loop.size(), static_cast<std::size_t>(length));
  EXPECT_FLOAT_EQ(Peak(loop), 0.5f);
  // Past the cross-fade the stream is only scaled; inside it the tone keeps its sign and phase.
  const float scale = loop[1000] / stream[1000];
  for (std::size_t i = 0; i < loop.size(); i += 37) {
    if (i >= static_cast<std::size_t>(overlap)) {
      EXPECT_NEAR(loop[i], stream[i] * scale, 1e-4f) << i;
    } else if (std::abs(stream[i]) > 0.1f) {
      EXPECT_GT(loop[i] * stream[i], 0.0f) << i;
    }
  }
  // One sample's step of the tone, no more, from the last frame back to the first.
  EXPECT_LT(std::abs(loop.back() - loop.front()), scale * kTwoPi * 100.0f / kRate * 1.01f);
}

TEST(Synthesis, FiltersPassTheirBandAndStopTheRest) {
  struct Case {
    std::string name;
    Biquad filter;
    float hz;  // 0 for a constant input
    float lowestGain, highestGain;
  };
  const std::vector<Case> cases{
      {"low-pass, constant", Biquad::LowPass(1000.0f, 0.7f, kRate), 0.0f, 0.99f, 1.01f},
      {"low-pass, far above", Biquad::LowPass(1000.0f, 0.7f, kRate), 10000.0f, 0.0f, 0.02f},
      {"high-pass, constant", Biquad::HighPass(1000.0f, 0.7f, kRate), 0.0f, 0.0f, 0.01f},
      {"high-pass, far above", Biquad::HighPass(1000.0f, 0.7f, kRate), 10000.0f, 0.95f, 1.05f},
      {"band-pass, centre", Biquad::BandPass(2000.0f, 2.0f, kRate), 2000.0f, 0.95f, 1.05f},
      {"band-pass, constant", Biquad::BandPass(2000.0f, 2.0f, kRate), 0.0f, 0.0f, 0.01f},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    float out = 0.0f;
    // Settle, then measure the steady peak over the last tenth of a second.
    for (int i = 0; i < 8820; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float y = c.filter(c.hz == 0.0f ? 1.0f : std::sin(kTwoPi * c.hz * t));
      out = i >= 4410 ? std::max(out, std::abs(y)) : 0.0f;
    }
    EXPECT_GE(out, c.lowestGain);
    EXPECT_LE(out, c.highestGain);
  }
}

TEST(Noise, OneSeedGivesOneSequenceWithinRange) {
  Noise a(42u), b(42u), other(43u);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Next();
    EXPECT_EQ(x, b.Next());
    differs = differs || x != other.Next();
    EXPECT_GE(x, -1.0f);
    EXPECT_LE(x, 1.0f);
    const float u = a.Uniform(2.0f, 3.0f);
    b.Uniform(2.0f, 3.0f);
    other.Next();
    EXPECT_GE(u, 2.0f);
    EXPECT_LE(u, 3.0f);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace engine
