/*
 * Checks that Haptics forwards impacts to the installed backend, in order, and drops them when
 * there is none or it reports no support. The backend is shared by the whole process, so each test
 * keeps the one it displaced and hands it back at the end.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/RecordingHapticsBackend.h"

namespace engine {
namespace {

TEST(Haptics, WithoutABackendNothingIsSupportedAndImpactsAreHarmless) {
  auto previous = Haptics::SetBackend(nullptr);
  EXPECT_FALSE(Haptics::IsSupported());
  EXPECT_FALSE(Haptics::IsAndroid());
  Haptics::LightImpact();
  Haptics::MediumImpact();
  Haptics::SetBackend(std::move(previous));
}

TEST(Haptics, ImpactsReachTheBackendInOrderOnlyWhenItIsSupported) {
  auto backend = std::make_unique<RecordingHapticsBackend>();
  // Fetched before the move below, which leaves backend null.
  const auto impacts = backend->impacts();
  auto previous = Haptics::SetBackend(std::move(backend));
  EXPECT_TRUE(Haptics::IsSupported());
  Haptics::LightImpact();
  Haptics::MediumImpact();
  Haptics::LightImpact();
  EXPECT_EQ(*impacts, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium,
                                                 HapticImpact::Light}));

  auto unsupported = std::make_unique<RecordingHapticsBackend>(false);
  const auto none = unsupported->impacts();
  // The returned recorder is discarded; previous still holds the backend from before the test.
  Haptics::SetBackend(std::move(unsupported));
  EXPECT_FALSE(Haptics::IsSupported());
  Haptics::MediumImpact();
  EXPECT_TRUE(none->empty());
  Haptics::SetBackend(std::move(previous));
}

}  // namespace
}  // namespace engine
