#include <ctime>

#include "E2eFixture.h"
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
