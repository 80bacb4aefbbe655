/*
 * Judges the clips in ClipLibrary by measuring their samples, so a clip may change in detail as
 * long as it keeps within the limits. Measure reduces a clip to four numbers, and the first two
 * tests run it over each listed name, the second with separate rules for loops and one-shots. The
 * last two tests cover a name the library does not know and the way AudioClip::Create scales and
 * clamps its input.
 */
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

struct Measures {
  float peak = 0;
  float rms = 0;
  float largestStep = 0;
  // RMS of the first difference over the RMS: about 2·pi·f/rate for a tone of f, 1.41 for white
  // noise. Low values mean the energy sits well below the top of the band.
  float brightness = 0;
};

// Needs at least one non-zero sample, since brightness divides by the sum of squares and rms by
// the length. For {0, 0.5, 0} the peak is 0.5, sum is 0.25 and diff is 0.5, so rms is 0.29 and
// brightness is the root of 2, or 1.41.
Measures Measure(std::span<const float> s) {
  Measures m;
  double sum = 0, diff = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    m.peak = std::max(m.peak, std::abs(s[i]));
    // Summed in double, because adding many small squares to a growing float total would lose
    // their low bits.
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

TEST(ClipLibrary, EveryClipIsAudibleBelowFullScaleAndSoft) {
  ASSERT_EQ(ClipLibrary::Names().size(), 6u);
  for (std::string_view name : ClipLibrary::Names()) {
    SCOPED_TRACE(std::string(name));
    const auto clip = ClipLibrary::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->frequency(), ClipLibrary::kSampleRate);
    // Compares the pointers, so an equal copy would not pass.
    EXPECT_EQ(ClipLibrary::Get(name), clip) << "shared after the first request";
    const Measures m = Measure(clip->data());
    EXPECT_GT(m.rms, 0.02f);
    EXPECT_LT(m.peak, 1.0f);
    EXPECT_LT(m.brightness, 1.0f);
  }
}

TEST(ClipLibrary, OneShotsStartAndEndAtRestAndLoopsWrapSeamlessly) {
  for (std::string_view name : ClipLibrary::Names()) {
    SCOPED_TRACE(std::string(name));
    const auto data = ClipLibrary::Get(name)->data();
    const Measures m = Measure(data);
    if (ClipLibrary::Loops(name)) {
      EXPECT_GE(ClipLibrary::Get(name)->length(), 0.5f);
      // The wrap from the last frame to the first is no bigger a step than the clip takes inside.
      const float wrap = std::abs(data.front() - data.back());
      EXPECT_LE(wrap, m.largestStep);
      EXPECT_LT(wrap, 0.1f);
    } else {
      // A one-shot is played out of and back into silence, so a first or last sample far from zero
      // would be heard as a click.
      EXPECT_LT(std::abs(data.front()), 1e-3f);
      EXPECT_LT(std::abs(data.back()), 1e-3f);
    }
  }
  EXPECT_TRUE(ClipLibrary::Loops("turn"));
  EXPECT_TRUE(ClipLibrary::Loops("flat"));
  EXPECT_FALSE(ClipLibrary::Loops("click"));
}

TEST(ClipLibrary, AnUnknownNameGivesNoClipAndALoggedError) {
  LogCapture log;
  EXPECT_EQ(ClipLibrary::Get("whistle"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Logged("whistle"));
}

TEST(AudioClip, SixteenBitAndFloatSamplesShareOneScale) {
  // The 16-bit scale divides by 32768: 16384 gives exactly 0.5 and -32768 exactly -1. Both are
  // exact in a float, which is why EXPECT_EQ will do here.
  const std::int16_t pcm[] = {0, 16384, -32768, 32767};
  const float floats[] = {0.0f, 0.5f, -2.0f, 1.5f};
  const auto fromPcm = AudioClip::Create("pcm", std::span<const std::int16_t>(pcm), 8000);
  const auto fromFloat = AudioClip::Create("float", std::span<const float>(floats), 8000);
  EXPECT_EQ(fromPcm->data()[1], 0.5f);
  EXPECT_EQ(fromPcm->data()[2], -1.0f);
  EXPECT_EQ(fromFloat->data()[2], -1.0f) << "clamped";
  EXPECT_EQ(fromFloat->data()[3], 1.0f) << "clamped";
  EXPECT_FLOAT_EQ(fromPcm->length(), 4.0f / 8000.0f);
}

}  // namespace
}  // namespace engine
