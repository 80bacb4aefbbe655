/*
 * Checks the static random generator: the same seed gives the same draws, the raw draws and their
 * mapping to floats are fixed values, and the derived distributions keep to their bounds. The
 * generator's state is shared by all tests here, so each one sets its own seed before drawing.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

std::vector<std::uint32_t> Draws(int count) {
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < count; ++i) {
    draws.push_back(Random::Next());
  }
  return draws;
}

TEST(Random, ASeedReplaysItsDraws) {
  Random::SetSeed(2026);
  const std::vector<std::uint32_t> first = Draws(64);
  // After 64 draws this is still the seed that was set, not the advancing state.
  EXPECT_EQ(Random::seed(), 2026u);
  Random::SetSeed(2026);
  EXPECT_EQ(Draws(64), first);
  Random::SetSeed(2027);
  EXPECT_NE(Draws(64), first);
}

TEST(Random, DrawsDoNotDependOnTheBuild) {
  // Recorded runs replay only while these stay put: the generator (PCG32, reference seeding)
  // and the float mapping are our own, never a standard library's.
  Random::SetSeed(42);
  EXPECT_EQ(Draws(3), (std::vector<std::uint32_t>{0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu}));
  Random::SetSeed(42);
  // The top 24 bits over 2^24: a float holds them exactly, so the result stays below 1.
  EXPECT_EQ(Random::Value(), static_cast<float>(0xc2f57bd6u >> 8) / 16777216.0f);
  // Uses the second draw, so Value consumed exactly one.
  EXPECT_EQ(Random::Range(2.0f, 4.0f),
            2.0f + 2.0f * static_cast<float>(0x6b07c4a9u >> 8) / 16777216.0f);
}

TEST(Random, DistributionsStayInTheirRanges) {
  Random::SetSeed(9);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float value = Random::Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    const float ranged = Random::Range(0.75f, 1.5f);
    ASSERT_GE(ranged, 0.75f);
    // The upper end is allowed here, unlike for Value, since scaling can round up onto it.
    ASSERT_LE(ranged, 1.5f);
    ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
  }
  EXPECT_LT(lowest, 0.001f) << "the whole unit interval is reached";
  EXPECT_GT(highest, 0.999f);
}

}  // namespace
}  // namespace engine
