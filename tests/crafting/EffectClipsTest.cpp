#include "crafting/EffectClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace {

struct Measures {
  float peak = 0;
  float rms = 0;
  float largestStep = 0;
  // RMS of the first difference over the RMS: about 2·pi·f/rate for a tone of f, 1.41 for white
  // noise. Low values mean the energy sits well below the top of the band.
  float brightness = 0;
};

Measures Measure(std::span<const float> s) {
  Measures m;
  double sum = 0, diff = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    m.peak = std::max(m.peak, std::abs(s[i]));
    sum += static_cast<double>(s[i]) * s[i];
    if (i > 0) {
      const float step = s[i] - s[i - 1];
      m.largestStep = std::max(m.largestStep, std::abs(step));
      diff += static_cast<double>(step) * step;
    }
  }
  m.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
  m.brightness = static_cast<float>(std::sqrt(diff / sum));
  return m;
}

// FNV-1a over the bit patterns of the samples.
std::uint64_t Hash(std::span<const float> samples) {
  std::uint64_t hash = 14695981039346656037ull;
  for (float x : samples) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    for (int k = 0; k < 4; ++k) {
      hash ^= (bits >> (8 * k)) & 0xFFu;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

TEST(EffectClips, EveryClipIsAudibleBelowFullScaleAndSoft) {
  ASSERT_EQ(EffectClips::Names().size(), 12u);
  for (std::string_view name : EffectClips::Names()) {
    SCOPED_TRACE(std::string(name));
    const auto clip = EffectClips::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->frequency(), EffectClips::kSampleRate);
    EXPECT_EQ(EffectClips::Get(name), clip) << "shared after the first request";
    const Measures m = Measure(clip->data());
    EXPECT_GT(m.rms, 0.02f);
    EXPECT_LT(m.peak, 1.0f);
    EXPECT_LT(m.brightness, 1.0f);
  }
}

TEST(EffectClips, OneShotsStartAndEndAtRestAndLoopsWrapSeamlessly) {
  for (std::string_view name : EffectClips::Names()) {
    SCOPED_TRACE(std::string(name));
    const auto data = EffectClips::Get(name)->data();
    const Measures m = Measure(data);
    if (EffectClips::Loops(name)) {
      EXPECT_GE(EffectClips::Get(name)->length(), 0.5f);
      // The wrap from the last frame to the first is no bigger a step than the clip takes inside.
      const float wrap = std::abs(data.front() - data.back());
      EXPECT_LE(wrap, m.largestStep);
      EXPECT_LT(wrap, 0.1f);
    } else {
      EXPECT_LT(std::abs(data.front()), 1e-3f);
      EXPECT_LT(std::abs(data.back()), 1e-3f);
    }
  }
  EXPECT_TRUE(EffectClips::Loops("turn"));
  EXPECT_TRUE(EffectClips::Loops("flat"));
  EXPECT_FALSE(EffectClips::Loops("click"));
}

// Pins every sample, so that a change to a recipe or to one of the engine's blocks under it shows
// here. The figures are those of the clips as first released; a maths library whose sin or exp
// rounds differently would need them taken again.
TEST(EffectClips, EveryRunSynthesisesTheSameSamples) {
  struct Expected {
    std::string_view name;
    int samples;
    std::uint64_t hash;
  };
  const Expected expected[] = {
      {"click", 1544, 0xe68cb4856b6da21aull},  {"money", 30870, 0x77be3368f70a1b90ull},
      {"break", 17640, 0x79d0e990e71f6f2full}, {"confetti", 35280, 0xe6d696e512d5ab53ull},
      {"star", 39690, 0x156a6c2f14603581ull},  {"box", 44100, 0xca3c3c9b7c834da2ull},
      {"turn", 44100, 0x1eaf88ce1e66a1eeull},  {"flat", 44100, 0x185724de34ce83f3ull},
  };
  for (const Expected& clip : expected) {
    SCOPED_TRACE(std::string(clip.name));
    const auto made = EffectClips::Get(clip.name);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->samples(), clip.samples);
    EXPECT_EQ(Hash(made->data()), clip.hash);
  }
}

// The carving loops read by material: lacquer brighter than wood, the core's grit crackling well
// above its noise floor, and each of the three its own clip.
TEST(EffectClips, CarvingClipsReadByTheMaterialCut) {
  struct Family {
    std::string_view wood, lacquer, core;
  };
  const Family families[] = {{"turn", "turnLacquer", "turnCore"},
                             {"flat", "flatLacquer", "flatCore"}};
  for (const Family& f : families) {
    SCOPED_TRACE(std::string(f.wood));
    for (std::string_view name : {f.wood, f.lacquer, f.core}) {
      EXPECT_TRUE(EffectClips::Loops(name)) << name;
    }
    const Measures wood = Measure(EffectClips::Get(f.wood)->data());
    const Measures lacquer = Measure(EffectClips::Get(f.lacquer)->data());
    const Measures core = Measure(EffectClips::Get(f.core)->data());
    EXPECT_GT(lacquer.brightness, 1.2f * wood.brightness);
    EXPECT_GT(core.peak / core.rms, 1.3f * (wood.peak / wood.rms)) << "the core's clicks";
    EXPECT_NE(Hash(EffectClips::Get(f.core)->data()), Hash(EffectClips::Get(f.wood)->data()));
  }
}

TEST(EffectClips, AnUnknownNameGivesNoClipAndALoggedError) {
  LogCapture log;
  EXPECT_EQ(EffectClips::Get("whistle"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Logged("whistle"));
}

}  // namespace
