#include "progression/Badges.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/math/Random.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/AdButton.h"
#include "progression/Badge.h"

namespace {

// The shipped content assembled into the game's scene and started headless; the badges panel is
// the scene's own, with the shipped groups: three collection badges (one per set), four shop
// badges and four mystery badges.
class BadgesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    engine::AnalyticsSdk::Reset();
    engine::AnalyticsSdk::Start({}, "TESTKEY");
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content, language);
    driver.Step();
    game = scene.game.Get();
    badges = game->badges.Get();
    ASSERT_NE(badges, nullptr);
    ASSERT_EQ(badges->collection().size(), 3u);
    ASSERT_EQ(badges->shop.size(), 4u);
    ASSERT_EQ(badges->mystery.size(), 4u);
  }
  void TearDown() override { engine::Loop::Reset(); }

  static std::string Name(const engine::Component* component) {
    return component != nullptr ? component->gameObject().name() : "(none)";
  }
  static bool Shown(const engine::Component* component) {
    return component != nullptr && component->gameObject().activeSelf();
  }
  static bool ChildShown(const engine::Toggle& cell, const char* child) {
    const engine::Transform* found = cell.transform().Find(child);
    return found != nullptr && found->gameObject().activeSelf();
  }
  static std::string Label(const engine::Toggle& cell) {
    const engine::Transform* cost = cell.transform().Find("Cost");
    const auto* text = cost != nullptr ? cost->gameObject().GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "(no label)";
  }
  static bool Reported(const std::string& name) {
    for (const auto& event : engine::AnalyticsSdk::events()) {
      if (event.name == name) {
        return true;
      }
    }
    return false;
  }
  engine::Toggle& Cell(const std::vector<engine::Ref<engine::Toggle>>& cells, std::size_t i) {
    return *cells.at(i).Get();
  }
  // The marker sits on the cell when it is one of the cell's children at the cell's centre.
  bool MarkerOn(const engine::Toggle& cell) const {
    const engine::Transform& marker = badges->selection.Get()->transform();
    return marker.parent() == &cell.transform() && marker.localPosition() == glm::vec3(0.0f);
  }

  std::optional<engine::SystemLanguage> language;
  LoadedContent content;
  engine::HeadlessDriver driver;
  GameScene scene;
  Game* game = nullptr;
  Badges* badges = nullptr;
};

}  // namespace

// A code names its group by range and its place by the code mod 1000, reduced by the group's
// length; a negative place (only damaged data holds one) wraps back from the group's end.
TEST_F(BadgesTest, GetBadgeFindsTheGroupByRangeAndThePlaceModuloTheGroup) {
  struct Case {
    int index;
    const char* badge;
  };
  const Case cases[] = {
      {0, "Meadow Medal"}, {2, "Ember Medal"},     {4, "Harbour Medal"}, {999, "Meadow Medal"},
      {1000, "Dawn Star"}, {1003, "Night Star"},   {1005, "Noon Star"},  {1999, "Night Star"},
      {2000, "Ruby Gem"},  {2003, "Onyx Gem"},     {2005, "Jade Gem"},   {3001, "Jade Gem"},
      {-1000, "Ruby Gem"}, {-999, "Meadow Medal"}, {-1, "Ember Medal"},  {-998, "Harbour Medal"},
      {-1001, "Onyx Gem"}, {-2, "Harbour Medal"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(badges->GetBadge(c.index)), c.badge) << "code " << c.index;
    badges->selected = c.index;
    EXPECT_EQ(Name(badges->GetSelectedToggle()), c.badge) << "the cell of code " << c.index;
  }
  badges->shop.clear();
  EXPECT_EQ(badges->GetBadge(1000), nullptr) << "an empty group has no badge to give";
}

// A chosen code below zero opens the panel on the cell of the badge it names, with the marker.
TEST_F(BadgesTest, ANegativeChosenCodeOpensOnTheCellOfItsBadge) {
  badges->collection()[2].Get()->SetUnlocked(true);
  Data::SetBadge(-1);
  badges->Show();
  EXPECT_EQ(badges->tab, 0);
  EXPECT_TRUE(Cell(badges->collectionToggles1, 2).isOn());
  EXPECT_FALSE(Cell(badges->collectionToggles1, 0).isOn());
  EXPECT_TRUE(MarkerOn(Cell(badges->collectionToggles1, 2)));
  EXPECT_EQ(Name(game->badgesIcon.Get()), "Ember Medal");
}

// Copper below the silver mark, silver below the gold mark, gold from the gold mark up.
TEST_F(BadgesTest, TheMaterialFollowsTheScoreAcrossTheThresholds) {
  ASSERT_EQ(badges->thresholds, (std::vector<int>{50, 75, 90}));
  ASSERT_EQ(badges->materials.size(), 3u);
  struct Case {
    int score;
    std::size_t material;
  };
  const Case cases[] = {{0, 0},  {49, 0}, {50, 0}, {74, 0},  {75, 1},
                        {89, 1}, {90, 2}, {99, 2}, {100, 2}, {250, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(badges->GetMaterial(c.score), badges->materials[c.material]) << "score " << c.score;
  }
  // A badge on a pencil takes the material of the pencil's score.
  Badge& copy = engine::Instantiate(*badges->shop[0].Get());
  copy.SetMaterial(80);
  EXPECT_EQ(copy.gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial(),
            badges->materials[1]);
}

// Each page holds one cell per badge of its group, named like it, with a facing copy of the
// badge in its "Place" and a "Cost" label saying how the badge is won.
TEST_F(BadgesTest, EachPageHoldsACellPerBadgeWithItsModelAndItsCondition) {
  EXPECT_FALSE(badges->togglePrefab.Get()->gameObject().activeSelf());
  const std::vector<engine::Ref<Badge>>* groups[] = {&badges->collection1, &badges->shop,
                                                     &badges->mystery};
  const std::vector<engine::Ref<engine::Toggle>>* lists[] = {
      &badges->collectionToggles1, &badges->shopToggles, &badges->mysteryToggles};
  const std::vector<std::string> labels[] = {
      {"unlock Meadow", "unlock Harbour", "unlock Ember"},
      {"$1000", "$2500", "$5000", "$9000"},
      {"get from box", "get from box", "get from box", "get from box"}};
  for (std::size_t g = 0; g < 3; ++g) {
    const engine::Transform& page = badges->pages[g].Get()->transform();
    ASSERT_EQ(lists[g]->size(), groups[g]->size());
    ASSERT_EQ(page.childCount(), static_cast<int>(groups[g]->size())) << "page " << g;
    for (std::size_t i = 0; i < groups[g]->size(); ++i) {
      const engine::Toggle& cell = Cell(*lists[g], i);
      const std::string name = Name((*groups[g])[i].Get());
      EXPECT_EQ(&cell.transform(), &page.GetChild(static_cast<int>(i)));
      EXPECT_EQ(cell.gameObject().name(), name);
      EXPECT_TRUE(cell.gameObject().activeSelf());
      const engine::Transform* place = cell.transform().Find("Place");
      ASSERT_NE(place, nullptr);
      ASSERT_EQ(place->childCount(), 1);
      const engine::Transform& model = place->GetChild(0);
      EXPECT_EQ(model.gameObject().name(), name) << "the copy keeps the storage key";
      EXPECT_NE(model.gameObject().GetComponent<Badge>(), nullptr);
      EXPECT_EQ(model.localPosition(), glm::vec3(0.0f));
      EXPECT_NEAR(model.localEulerAngles().y, 180.0f, 1e-3f);
      const auto* sparkle =
          model.gameObject().GetComponentInChildren<engine::ParticleSystemRenderer>(true);
      if (g == 2) {
        ASSERT_NE(sparkle, nullptr) << "mystery badges sparkle";
        EXPECT_EQ(sparkle->sortingOrder, 1);
        EXPECT_EQ(sparkle->transform().localScale(), glm::vec3(0.75f));
      }
      EXPECT_EQ(Label(cell), labels[g][i]);
    }
  }
}

TEST_F(BadgesTest, FillingAgainReplacesTheCells) {
  const engine::Toggle* first = badges->shopToggles[0].Get();
  badges->Fill();
  driver.Step();
  EXPECT_EQ(badges->shopToggles.size(), 4u);
  EXPECT_EQ(badges->pages[1].Get()->transform().childCount(), 4);
  EXPECT_NE(badges->shopToggles[0].Get(), first);
}

// A fresh install has badge 0, owned from the start, on the HUD; the panel opens on it.
TEST_F(BadgesTest, AFreshInstallChoosesTheFirstCollectionBadgeAndShowsItOnTheHud) {
  EXPECT_FALSE(badges->gameObject().activeSelf()) << "hidden by its Initialize";
  EXPECT_EQ(Data::badge(), 0);
  EXPECT_TRUE(badges->collection()[0].Get()->unlocked());
  EXPECT_FALSE(badges->collection()[1].Get()->unlocked());
  EXPECT_EQ(Name(game->badgesIcon.Get()), "Meadow Medal");

  badges->Show();
  EXPECT_TRUE(badges->gameObject().activeSelf());
  EXPECT_EQ(badges->tab, 0);
  EXPECT_TRUE(Shown(badges->pages[0].Get()));
  EXPECT_FALSE(Shown(badges->pages[1].Get()));
  EXPECT_TRUE(Cell(badges->collectionToggles1, 0).isOn());
  EXPECT_FALSE(Cell(badges->collectionToggles1, 1).isOn());
  EXPECT_TRUE(MarkerOn(Cell(badges->collectionToggles1, 0)));
  EXPECT_TRUE(ChildShown(Cell(badges->collectionToggles1, 0), "Place"));
  EXPECT_FALSE(ChildShown(Cell(badges->collectionToggles1, 0), "Cost"));
  EXPECT_FALSE(ChildShown(Cell(badges->collectionToggles1, 1), "Place"));
  EXPECT_TRUE(ChildShown(Cell(badges->collectionToggles1, 1), "Cost"));
  EXPECT_FALSE(Shown(badges->unlockButton.Get()));
  EXPECT_FALSE(Shown(badges->moneyButton.Get()));
}

// The HUD's badge button opens the panel over the live shelf, which stops taking input; the
// panel's close button closes it and gives the shelf its input back.
TEST_F(BadgesTest, TheHudButtonOpensThePanelAndItsCloseButtonClosesIt) {
  driver.StepSeconds(3.0);  // the set has slid in and the shelf takes input
  ASSERT_TRUE(game->GetActive());
  const engine::Transform* hud = game->badgesIcon.Get()->transform().parent()->parent();
  hud->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(badges->gameObject().activeSelf());
  EXPECT_FALSE(game->GetActive());
  engine::Transform* close = badges->transform().Find("Canvas");
  ASSERT_NE(close, nullptr);
  for (const char* step : {"Badges", "Badges window", "Badges close"}) {
    close = close != nullptr ? close->Find(step) : nullptr;
  }
  ASSERT_NE(close, nullptr);
  close->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(badges->gameObject().activeSelf());
  EXPECT_TRUE(game->GetActive());
}

// Buying with exactly the price: the balance drops at once to 0, and once the price has flown to
// the cell the badge is owned in storage, chosen, marked and on the HUD.
TEST_F(BadgesTest, APurchaseLeavesTheBalanceAndTheStoredOwnershipRight) {
  Data::SetMoney(1000);
  badges->Show();
  badges->tabs[1].Get()->onClick.Invoke();
  EXPECT_EQ(badges->tab, 1);
  EXPECT_TRUE(Shown(badges->pages[1].Get()));
  engine::Toggle& cell = Cell(badges->shopToggles, 0);
  cell.SetIsOn(true);
  EXPECT_EQ(badges->selected, 1000);
  EXPECT_EQ(Data::badge(), 0) << "a badge not owned is only highlighted";
  EXPECT_FALSE(Cell(badges->collectionToggles1, 0).isOn());
  EXPECT_TRUE(Shown(badges->unlockButton.Get()));
  EXPECT_FALSE(Shown(badges->moneyButton.Get()));

  badges->unlockButton.Get()->onClick.Invoke();
  EXPECT_EQ(Data::money(), 0);
  EXPECT_FALSE(badges->enabled()) << "locked while the price flies";
  badges->unlockButton.Get()->onClick.Invoke();
  EXPECT_EQ(Data::money(), 0) << "a second press during the purchase spends nothing";
  EXPECT_FALSE(badges->shop[0].Get()->unlocked());

  driver.StepSeconds(1.0);
  EXPECT_TRUE(badges->enabled());
  EXPECT_EQ(Data::Get(Data::BadgeKey("Dawn Star"), 0), 1);
  EXPECT_TRUE(badges->shop[0].Get()->unlocked());
  EXPECT_EQ(Data::badge(), 1000);
  EXPECT_TRUE(Reported("Badges:Unlock:1000"));
  EXPECT_TRUE(MarkerOn(cell));
  EXPECT_TRUE(ChildShown(cell, "Place"));
  EXPECT_FALSE(ChildShown(cell, "Cost"));
  EXPECT_FALSE(Shown(badges->unlockButton.Get()));
  EXPECT_EQ(Name(game->badgesIcon.Get()), "Dawn Star");
  EXPECT_EQ(Data::money(), 0);
}

// Short of the price the money offer shows instead; its reward pays 2000 and then the purchase
// is offered.
TEST_F(BadgesTest, ShortOfThePriceTheMoneyOfferPaysAndThenThePurchaseIsOffered) {
  Data::SetMoney(1000);
  badges->Show();
  badges->SetTab(1);
  Cell(badges->shopToggles, 1).SetIsOn(true);  // 2500
  EXPECT_FALSE(Shown(badges->unlockButton.Get()));
  EXPECT_TRUE(Shown(badges->moneyButton.Get()));
  badges->Unlock();
  EXPECT_EQ(Data::money(), 1000) << "the button was hidden: nothing is spent";
  EXPECT_TRUE(badges->enabled());

  badges->moneyButton.Get()->onWatch.Invoke();
  EXPECT_FALSE(badges->enabled());
  EXPECT_FALSE(Shown(badges->moneyText.Get()));
  driver.StepSeconds(1.0);
  EXPECT_EQ(Data::money(), 3000);
  EXPECT_TRUE(badges->enabled());
  EXPECT_TRUE(Shown(badges->moneyText.Get()));
  EXPECT_TRUE(Shown(badges->unlockButton.Get()));
  EXPECT_FALSE(Shown(badges->moneyButton.Get()));
}

// Switching to a tab without the chosen badge hides both buttons and leaves the marker; coming
// back to the tab of the highlighted badge offers it again.
TEST_F(BadgesTest, ATabWithoutTheHighlightedBadgeHidesTheButtonsAndKeepsTheMarker) {
  Data::SetMoney(5000);
  badges->Show();
  const engine::Transform* marked = badges->selection.Get()->transform().parent();
  badges->SetTab(1);
  Cell(badges->shopToggles, 2).SetIsOn(true);
  EXPECT_TRUE(Shown(badges->unlockButton.Get()));
  badges->SetTab(2);
  EXPECT_FALSE(Shown(badges->unlockButton.Get()));
  EXPECT_FALSE(Shown(badges->moneyButton.Get()));
  EXPECT_EQ(badges->selection.Get()->transform().parent(), marked);
  badges->SetTab(1);
  EXPECT_TRUE(Shown(badges->unlockButton.Get()));
  // A collection badge not owned offers nothing to buy.
  badges->SetTab(0);
  Cell(badges->collectionToggles1, 2).SetIsOn(true);
  EXPECT_EQ(badges->selected, 2);
  EXPECT_FALSE(Shown(badges->unlockButton.Get()));
  EXPECT_FALSE(Shown(badges->moneyButton.Get()));
  EXPECT_EQ(Data::badge(), 0);
}

// The box and the shelf own and choose a badge at once; the panel then opens on its tab with its
// cell on and the marker on it, and the HUD shows it without its particle effect.
TEST_F(BadgesTest, UnlockAndSelectOwnsAndChoosesTheBadge) {
  badges->UnlockAndSelect(2001);
  EXPECT_TRUE(badges->mystery[1].Get()->unlocked());
  EXPECT_EQ(Data::badge(), 2001);
  EXPECT_TRUE(Reported("Badges:Unlock:2001"));
  driver.Step();  // the old icon and the copy's effect go at the end of the frame
  const Badge* icon = game->badgesIcon.Get();
  EXPECT_EQ(Name(icon), "Jade Gem");
  EXPECT_EQ(icon->transform().parent()->childCount(), 1);
  EXPECT_EQ(icon->gameObject().GetComponentInChildren<engine::ParticleSystem>(true), nullptr);

  badges->Show();
  EXPECT_EQ(badges->tab, 2);
  EXPECT_EQ(badges->selected, 2001);
  EXPECT_TRUE(Shown(badges->pages[2].Get()));
  EXPECT_TRUE(Cell(badges->mysteryToggles, 1).isOn());
  EXPECT_FALSE(Cell(badges->mysteryToggles, 0).isOn());
  EXPECT_TRUE(MarkerOn(Cell(badges->mysteryToggles, 1)));

  // Choosing another owned badge makes it the chosen one at once.
  badges->SetTab(0);
  Cell(badges->collectionToggles1, 0).SetIsOn(true);
  EXPECT_EQ(Data::badge(), 0);
  EXPECT_FALSE(Cell(badges->mysteryToggles, 1).isOn());
  EXPECT_EQ(Name(game->badgesIcon.Get()), "Meadow Medal");
}

TEST_F(BadgesTest, TheBoxDrawsOnlyMysteryBadgesNotOwned) {
  engine::Random::SetSeed(7);
  badges->mystery[0].Get()->SetUnlocked(true);
  badges->mystery[2].Get()->SetUnlocked(true);
  for (int draw = 0; draw < 20; ++draw) {
    const int code = badges->GetRandomMistery();
    EXPECT_TRUE(code == 2001 || code == 2003) << code;
  }
  badges->mystery[1].Get()->SetUnlocked(true);
  badges->mystery[3].Get()->SetUnlocked(true);
  EXPECT_EQ(badges->GetRandomMistery(), -1);
}

// Closing the panel on the result screen puts the chosen badge on the finished pencil at once.
TEST_F(BadgesTest, HidingOnTheResultScreenPutsTheChosenBadgeOnThePencil) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject("Sprout");
  Pencil& current = object.AddComponent<Pencil>();
  BasicBehaviour::pencil = current;
  badges->shop[3].Get()->SetUnlocked(true);
  Data::SetBadge(1003);
  game->stage = Stage::Finish;
  badges->Show();
  badges->Hide();
  EXPECT_FALSE(badges->gameObject().activeSelf());
  EXPECT_EQ(current.badgeIndex, 1003);
  EXPECT_EQ(Name(current.badge.Get()), "Night Star");

  game->stage = Stage::Set;
  Data::SetBadge(0);
  badges->Hide();
  EXPECT_EQ(current.badgeIndex, 1003) << "away from the result screen no pencil changes";
}

// The labels speak the player's language: the set's name, the currency sign, the box.
class BadgesInChineseTest : public BadgesTest {
 protected:
  void SetUp() override {
    language = engine::SystemLanguage::ChineseSimplified;
    BadgesTest::SetUp();
  }
};

TEST_F(BadgesInChineseTest, TheCellLabelsAreTranslatedAtStartUp) {
  EXPECT_EQ(Label(Cell(badges->collectionToggles1, 0)), "解锁 草地");
  EXPECT_EQ(Label(Cell(badges->shopToggles, 1)), "¥2500");
  EXPECT_EQ(Label(Cell(badges->mysteryToggles, 0)), "从盒子中获得");
}
