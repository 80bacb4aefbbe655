#include "game/Cheats.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/ui/WorldText.h"
#include "services/native/TavroLogger.h"

namespace {

// The controller's fixture with a real debug panel, two colour variants with price labels, and a
// shop and a mystery badge beside the collection badges.
class CheatsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    TavroLogger::SetDebug(false);
    cheats = &Add<Cheats>("Cheats");
    panel = &engine::Scene::current().CreateGameObject("Cheat buttons");
    cheats->buttons = *panel;
    game->cheats = *cheats;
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
  std::filesystem::create_directories(Pencil::pencilsPath());
  const Pencil& carved = *game->sets1[1].Get()->pencils[0].Get();
  const std::filesystem::path saved = Pencil::pencilsPath() / carved.name();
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
  for (const auto* group : {&badges->collection1, &badges->shop, &badges->mystery}) {
    for (const auto& badge : *group) {
      EXPECT_TRUE(badge.Get()->unlocked()) << badge.Get()->name();
    }
  }
}

}  // namespace
