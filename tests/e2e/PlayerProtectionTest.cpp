#include <ctime>

#include "E2eFixture.h"
#include "engine/core/Time.h"
#include "protection/RealNameCertification.h"

namespace {

// Microseconds since 1970 of a local time of day on a day of the season.
std::int64_t LocalTime(int hour, int minute) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 25;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local)) * 1000000;
}

class PlayerProtectionTest : public E2eTest {
 protected:
  const RealNameCertification& panels() const { return *game().realNameCertification.Get(); }
  static bool Shown(const engine::Ref<engine::GameObject>& panel) {
    return panel.Get() != nullptr && panel.Get()->activeInHierarchy();
  }
};

}  // namespace

// A minor of 15 at 23:00: the notice covers the shelf, the player's taps on Play reach nothing, and
// no round ever begins.
TEST_F(PlayerProtectionTest, AMinorOutsideTheHoursOnlySeesTheNotice) {
  plugin_.player.kind = plugin::PluginSettings::PlayerKind::Minor;
  plugin_.player.age = 15;
  clockStart_ = LocalTime(23, 0);
  Autoplay player({.rounds = 1, .patience = 20.0});
  Start(Folder("minor"), &player);
  StepUntil([&] { return player.done(); }, 30.0);
  EXPECT_TRUE(player.stuck()) << "the player got as far as " << player.doing();
  EXPECT_EQ(player.begun(), 0);
  EXPECT_EQ(game().stage, Stage::Set);
  EXPECT_TRUE(Shown(panels()._gotItPanel)) << "the notice that only lets the player quit";
  EXPECT_FALSE(engine::App::quitRequested());
}

// A guest who is not verified plays a round and then stays on the shelf through the day's
// allowance: when it runs out the sign-in panel covers the game. Signing in there verifies the
// player, and a player who wants to play on answers it and plays the next round.
TEST_F(PlayerProtectionTest, AnUnverifiedGuestOutOfAllowanceSeesTheSignInPanel) {
  plugin_ =
      plugin::PluginSettings::Load(std::filesystem::path(PENCILS_SOURCE_ASSETS).parent_path() /
                                   "plugin/desktop/players/unverified-guest.json");
  Autoplay player({.rounds = 1});
  Start(Folder("guest"), &player);
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  EXPECT_EQ(player.answered("Sign in"), 0) << "a guest plays without signing in";
  EXPECT_FALSE(Shown(panels()._loginPanel));

  // The rest of the allowance, idle on the shelf, in the longest frames the game takes (it counts
  // the allowance down by whole seconds of frame time).
  SetFrameSeconds(engine::Time::maximumDeltaTime());
  ASSERT_TRUE(StepUntil([&] { return Shown(panels()._loginPanel); }, 2 * 3600.0))
      << "the sign-in panel once the allowance is spent";
  EXPECT_FALSE(Shown(panels()._gotItPanel));

  SetFrameSeconds(1.0 / 60.0);
  Autoplay again({.rounds = 1});
  engine::Input::SetSource(&again);
  ASSERT_NO_FATAL_FAILURE(Autoplays(again, 240.0));
  EXPECT_EQ(again.answered("Sign in"), 1);
  EXPECT_FALSE(Shown(panels()._loginPanel));
  engine::Input::SetSource(nullptr);
}
