#include "engine/platform/CheatResistantClock.h"

#include <gtest/gtest.h>

#include <string_view>

#include "PlatformFixture.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;
using std::chrono::system_clock;

// Both clocks are under the test's control; a fresh data folder per test holds the latest
// instant, beside a preference store of the game's.
class CheatResistantClockTest : public test::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    Files::SetDataFolder(folder());
    PreferenceStore::Open(folder() / PreferenceStore::kFileName);
    CheatResistantClock::SetClocks([this] { return wall_; }, [this] { return monotonic_; });
  }
  void TearDown() override {
    CheatResistantClock::SetClocks({}, {});
    PreferenceStore::Close();
    Files::SetDataFolder({});
    PlatformFixture::TearDown();
  }

  // A new session: the monotonic clock starts over and the wall clock is a week behind.
  void RestartWithTheClockSetBack() {
    wall_ -= 7 * 24h;
    monotonic_ = steady_clock::time_point(1s);
    CheatResistantClock::Reset();
  }

  // Time passing for real: both clocks move.
  void Pass(system_clock::duration d) {
    wall_ += d;
    monotonic_ += std::chrono::duration_cast<steady_clock::duration>(d);
  }

  system_clock::time_point wall_ = system_clock::time_point(1'800'000'000s);
  steady_clock::time_point monotonic_ = steady_clock::time_point(5s);
};

TEST_F(CheatResistantClockTest, FollowsTheWallClockWhileItRunsNormally) {
  EXPECT_EQ(CheatResistantClock::UtcNow(), wall_);
  Pass(90s);
  EXPECT_EQ(CheatResistantClock::UtcNow(), wall_);
}

TEST_F(CheatResistantClockTest, SettingTheWallClockBackDoesNotTurnItBack) {
  const auto start = CheatResistantClock::UtcNow();
  wall_ -= 24h;
  EXPECT_EQ(CheatResistantClock::UtcNow(), start);
  Pass(10s);
  EXPECT_EQ(CheatResistantClock::UtcNow(), start + 10s);
  // Once the wall clock is put right it leads again.
  wall_ += 25h;
  EXPECT_EQ(CheatResistantClock::UtcNow(), wall_);
}

TEST_F(CheatResistantClockTest, ARestartWithTheClockSetBackStartsFromTheStoredInstant) {
  Pass(1h);
  const auto latest = CheatResistantClock::UtcNow();
  RestartWithTheClockSetBack();
  EXPECT_GE(CheatResistantClock::UtcNow(), latest);
}

TEST_F(CheatResistantClockTest, WipingThePreferenceStoreDoesNotLetItRunBehind) {
  Pass(1h);
  const auto latest = CheatResistantClock::UtcNow();
  PreferenceStore::DeleteAll();  // what the game's progress reset does
  RestartWithTheClockSetBack();
  EXPECT_GE(CheatResistantClock::UtcNow(), latest);
}

TEST_F(CheatResistantClockTest, AnEditedStoredInstantIsIgnoredAndLogged) {
  constexpr std::string_view kEdited = "tomorrow";
  ASSERT_TRUE(Files::WriteAllBytes(
      folder() / CheatResistantClock::kFileName,
      {reinterpret_cast<const std::uint8_t*>(kEdited.data()), kEdited.size()}));
  CheatResistantClock::Reset();
  EXPECT_EQ(CheatResistantClock::UtcNow(), wall_);
  EXPECT_TRUE(Logged("damaged"));
}

TEST_F(CheatResistantClockTest, LocalTimeIsTheInstantShiftedByTheZoneOffset) {
  const auto utc = CheatResistantClock::UtcNow();
  const auto local = CheatResistantClock::Now();
  const std::time_t seconds = system_clock::to_time_t(utc);
  std::tm tm{};
  ::localtime_r(&seconds, &tm);
  EXPECT_EQ(local.time_since_epoch() - utc.time_since_epoch(), std::chrono::seconds(tm.tm_gmtoff));
}

}  // namespace
}  // namespace engine
