/*
 * Checks that clips built from 16-bit and from float samples store the same float range, −1 to 1.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

namespace engine {
namespace {

TEST(AudioClip, SixteenBitAndFloatSamplesShareOneScale) {
  const std::int16_t pcm[] = {0, 16384, -32768, 32767};
  const float floats[] = {0.0f, 0.5f, -2.0f, 1.5f};
  const auto fromPcm = AudioClip::Create("pcm", std::span<const std::int16_t>(pcm), 8000);
  const auto fromFloat = AudioClip::Create("float", std::span<const float>(floats), 8000);
  // 16-bit samples are divided by 32768: 16384 gives 0.5 and −32768 gives exactly −1.
  EXPECT_EQ(fromPcm->data()[1], 0.5f);
  EXPECT_EQ(fromPcm->data()[2], -1.0f);
  EXPECT_EQ(fromFloat->data()[2], -1.0f) << "clamped";
  EXPECT_EQ(fromFloat->data()[3], 1.0f) << "clamped";
  EXPECT_FLOAT_EQ(fromPcm->length(), 4.0f / 8000.0f);
}

}  // namespace
}  // namespace engine
