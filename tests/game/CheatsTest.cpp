/*
 * Presses each debug button by calling its Cheats method and checks the effect on progress,
 * pencils, badges, advertising and the play timers. The panel opens through repeated Show calls,
 * gated by the static debug switch in TavroLogger. The button methods are called directly, so
 * their tests need neither the taps nor the switch. Effects that take time are checked after the
 * driver has run some frames.
 */
#include "game/Cheats.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ratio>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/platform/CheatResistantClock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/WorldText.h"
#include "game/Preferences.h"
#include "services/ServicesFixture.h"
#include "services/native/TavroLogger.h"

namespace {

// The controller's fixture with a real debug panel, two colour variants with price labels, and a
// shop and a mystery badge beside the collection badges.
class CheatsTest : public GameFixture {
 protected:
  // The base fixture goes first because it provides the game, pencil stage and badges extended
  // here. The debug switch is static, so it is turned off in case an earlier test left it on.
  void SetUp() override {
    GameFixture::SetUp();
    TavroLogger::SetDebug(false);
    cheats = &Add<Cheats>("Cheats");
    panel = &engine::Scene::current().CreateGameObject("Cheat buttons");
    cheats->buttons = *panel;
    game->cheats = *cheats;
    // Pencils and costs are parallel lists: the same index stands for a variant and its price
    // label, so the two must grow together.
    for (int shape = 0; shape < 2; ++shape) {
      pencilStage->pencils.push_back(&Add<Pencil>("Colour"));
      pencilStage->costs.push_back(&Add<engine::WorldText>("Cost"));
    }
    badges->shop.push_back(&Add<Badge>("Shop 0"));
    badges->mystery.push_back(&Add<Badge>("Mistery 0"));
    driver.Step();  // the start-up hides the buttons
  }
  void TearDown() override {
    TavroLogger::SetDebug(false);
    GameFixture::TearDown();
  }

  void Tap(int times) {
    // No frames run between the taps, so the count rests on the calls alone and not on their
    // timing.
    for (int i = 0; i < times; ++i) {
      cheats->Show();
    }
  }
  bool open() const { return panel->activeSelf(); }

  Cheats* cheats = nullptr;
  engine::GameObject* panel = nullptr;
};

TEST_F(CheatsTest, TheTenthTapOpensThePanelWhileTheDebugSwitchIsOn) {
  EXPECT_FALSE(open()) << "hidden by its Initialize";
  TavroLogger::SetDebug(true);
  Tap(9);
  EXPECT_FALSE(open());
  EXPECT_EQ(cheats->counter, 9);
  Tap(1);
  EXPECT_TRUE(open());
  EXPECT_EQ(cheats->counter, 0);
}

TEST_F(CheatsTest, WithoutTheDebugSwitchNoNumberOfTapsOpensItButTheyKeepCounting) {
  Tap(25);
  EXPECT_FALSE(open());
  // The count runs past ten without being reset, so ten is a minimum and not an exact match. The
  // 26th tap opens the panel at once when the switch is on.
  EXPECT_EQ(cheats->counter, 25);
  TavroLogger::SetDebug(true);
  Tap(1);
  EXPECT_TRUE(open()) << "the first tap once the switch is on";
  EXPECT_EQ(cheats->counter, 0);
}

TEST_F(CheatsTest, MoneyFliesTenThousandFromTheOrigin) {
  const int before = Data::money();
  cheats->Money();
  EXPECT_EQ(Data::money(), before) << "paid when the text arrives";
  driver.StepSeconds(1.0);
  EXPECT_EQ(Data::money(), before + 10000);
}

TEST_F(CheatsTest, PencilsUnlocksEveryPencilOfEverySetAndDeletesItsCarving) {
  // Without the directory the stream below would fail silently, and the check that the file is
  // gone would pass with nothing deleted.
  std::filesystem::create_directories(Pencil::pencilsPath());
  // Taken from the second set, so a cheat that stopped after the first would leave the file
  // behind.
  const Pencil& carved = *game->sets1[1].Get()->pencils[0].Get();
  const std::filesystem::path saved = Pencil::pencilsPath() / carved.name();
  // The temporary stream closes at the end of this statement, so the file is complete and no
  // longer open when the cheat deletes it.
  std::ofstream(saved) << "carving";
  cheats->Pencils();
  EXPECT_FALSE(std::filesystem::exists(saved));
  for (const auto& set : game->sets1) {
    EXPECT_TRUE(set.Get()->allUnlocked());
  }
}

TEST_F(CheatsTest, ColorsUnlocksEveryVariantAndHidesItsPrice) {
  cheats->Colors();
  for (int shape = 0; shape < 2; ++shape) {
    EXPECT_TRUE(pencilStage->Unlocked(shape)) << shape;
    EXPECT_FALSE(pencilStage->costs[shape].Get()->gameObject().activeSelf()) << shape;
  }
}

TEST_F(CheatsTest, BadgesOwnsEveryCollectionShopAndMysteryBadge) {
  cheats->Badges();
  // Pointers let one loop visit all three lists without copying them.
  for (const auto* group : {&badges->collection1, &badges->shop, &badges->mystery}) {
    for (const auto& badge : *group) {
      EXPECT_TRUE(badge.Get()->unlocked()) << badge.Get()->name();
    }
  }
}

TEST_F(CheatsTest, TheAdSwitchesTurnAdvertisingOffAndOnAgain) {
  services::testing::FakePlugin plugin{{{"Android_InitializeAds", {}},
                                        {"Android_ShowBannerAds", {}},
                                        {"Android_CloseBannerAds", {}}}};
  cheats->NoAd();
  EXPECT_TRUE(Data::noAd());
  EXPECT_EQ(plugin.calls.back(), "Android_CloseBannerAds()");
  cheats->YesAd();
  EXPECT_FALSE(Data::noAd());
  // The banner is closed within NoAd, but its return is only looked for after a second of frames.
  driver.StepSeconds(1.0);
  EXPECT_EQ(plugin.calls.back(), "Android_ShowBannerAds()");
}

TEST_F(CheatsTest, TheTimerButtonsLeaveAMinuteOfAllowanceAndMoveTheLastStartADayBack) {
  using Scripts::Services::DateTime;
  using Scripts::Services::Preferences;
  // The cheat-resistant clock held still, so that now is the same instant for the button and here.
  const auto noon =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{12};
  // Both clocks stand still, the steady one at its starting point, so no time passes between the
  // button's reading and the one below.
  engine::CheatResistantClock::SetClocks([noon] { return noon; },
                                         [] { return std::chrono::steady_clock::time_point{}; });
  cheats->ResetCerTime();
  // The fallback of 5400 differs from the expected 60, so a key that was never written fails the
  // check.
  EXPECT_EQ(Preferences::GetFloat("AuthFaileTime", 5400.0f), 60.0f);

  cheats->ResetCerDay();
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
  // Turns the clock's time since the Unix epoch into whole ticks and adds the epoch's own tick
  // count, giving a number comparable with DateTime::ticks.
  const std::int64_t now =
      std::chrono::floor<Ticks>(engine::CheatResistantClock::Now().time_since_epoch()).count() +
      DateTime::kUnixEpochTicks;
  EXPECT_EQ(Preferences::GetDateTime("AntiaddicDateTime", DateTime()).ticks(),
            now - DateTime::kTicksPerDay);
  // The clocks are set statically, so the fixed ones are taken out before later tests run. The
  // expectations above do not end the test when they fail, so this line is still reached.
  engine::CheatResistantClock::SetClocks({}, {});
}

}  // namespace
