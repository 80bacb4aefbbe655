/*
 * Checks the rules of the pencil stage: what a variant costs, when it is unlocked, which buttons
 * appear, and how entering, choosing, buying and leaving change the game. Most tests put the ring
 * at an angle, run one frame so that the stage takes over the variant under it, and then call the
 * method behind a button. Effects come in two steps, some at once and the rest when an animation
 * ends, so many checks are made both before and after a wait. The stored progress in Data decides
 * the unlocks and the balance.
 */
#include <functional>
#include <string>
#include <vector>

#include "crafting/Craftable.h"
#include "engine/math/MathUtil.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/L10n.h"
#include "progression/PencilStageFixture.h"

namespace {

// Marks the first count pencils of a set as finished. The sets here hold 8, so 7 means all but one
// and 8 the whole set; a larger count would run past the list.
void UnlockPencils(const SetTemplate& set, int count) {
  for (int i = 0; i < count; ++i) {
    set.pencils[static_cast<std::size_t>(i)].Get()->SetUnlocked(true);
  }
}

}  // namespace

// The price is 200 × (shape / 5 + 1) with whole division, capped at 1000. Shape 19 gives 200 × 4 =
// 800, while 49 would give 2000 and is held at 1000.
TEST(PencilStagePrices, EachSetCostsTwoHundredMoreUpToAThousand) {
  const struct {
    int shape;
    int cost;
  } cases[] = {{1, 200},  {4, 200},   {6, 400},   {9, 400},   {11, 600},
               {19, 800}, {21, 1000}, {24, 1000}, {49, 1000}, {74, 1000}};
  for (const auto& c : cases) {
    EXPECT_EQ(PencilStage::Cost(c.shape), c.cost) << c.shape;
  }
}

// The start-up writes the translated sign before each price and shows exactly the labels of
// locked variants.
TEST_F(PencilStageTest, InitializeHidesTheStageAndShowsThePricesOfLockedVariants) {
  EXPECT_FALSE(stage->gameObject().activeSelf());
  EXPECT_FALSE(stage->pencilsParent.Get()->gameObject().activeSelf());
  for (int k = 0; k < 15; ++k) {
    EXPECT_FALSE(Blank(k).gameObject().activeSelf()) << k;
    const engine::WorldText& label = *stage->costs[static_cast<std::size_t>(k)].Get();
    // With empty progress only variant 0 is unlocked, so its label alone is hidden; variants 5 and
    // 10 still show how to unlock their sets.
    EXPECT_EQ(label.gameObject().activeSelf(), k != 0) << k;
  }
  EXPECT_EQ(stage->costs[7].Get()->text, L10n::T("$") + "400");
  EXPECT_EQ(stage->costs[10].Get()->text, L10n::T("unlock") + " " + L10n::T("Ember"));

  // The overload with a second argument stores the bought flag, while the one with only a shape
  // asks whether the variant is unlocked.
  PencilStage::Unlocked(7, true);
  stage->Initialize();
  EXPECT_FALSE(Shown(stage->costs[7].Get()));
  // The text must still hold a single currency sign, so initialising again may not put another one
  // in front.
  EXPECT_EQ(stage->costs[7].Get()->text, L10n::T("$") + "400") << "a second start-up";
}

// Variant 0 is open from the start and any variant opens when its flag is stored. The first colour
// of a set also opens when one of that set's pencils is finished or the whole set before it is.
// Finishing pencils never opens the other colours, which is why 1 and 4 are probed too.
TEST_F(PencilStageTest, UnlockRuleTable) {
  struct Case {
    const char* progress;
    std::function<void()> make;
    std::vector<int> unlocked;  // of the variants 0, 1, 4, 5, 7, 10, 11
  };
  const SetTemplate& set0 = templates.sets[0];
  const SetTemplate& set1 = templates.sets[1];
  const SetTemplate& set2 = templates.sets[2];
  const Case cases[] = {
      {"fresh install", [] {}, {0}},
      {"variant 7 bought", [] { PencilStage::Unlocked(7, true); }, {0, 7}},
      {"a stored 2 is no flag", [] { Data::Set(Data::PencilShapeKey(7), 2); }, {0}},
      {"one pencil of set 2 finished", [&] { UnlockPencils(set2, 1); }, {0, 10}},
      {"set 1 all but one finished", [&] { UnlockPencils(set1, 7); }, {0, 5}},
      {"set 1 wholly finished", [&] { UnlockPencils(set1, 8); }, {0, 5, 10}},
      {"set 0 wholly finished", [&] { UnlockPencils(set0, 8); }, {0, 5}},
      {"first colour of set 1 flagged", [] { PencilStage::Unlocked(5, true); }, {0, 5}},
  };
  const int probes[] = {0, 1, 4, 5, 7, 10, 11};
  for (const Case& c : cases) {
    // Finished pencils and bought variants are both kept in Data, so clearing it gives each row a
    // fresh start.
    Data::Clear();
    c.make();
    for (int shape : probes) {
      const bool expected =
          std::find(c.unlocked.begin(), c.unlocked.end(), shape) != c.unlocked.end();
      EXPECT_EQ(stage->Unlocked(shape), expected) << c.progress << ", variant " << shape;
    }
  }
}

// The purchase is offered when the balance is at least the price, and the money offer when it is
// lower. Variant 6 costs 400, so 400 and 399 lie on either side of the limit.
TEST_F(PencilStageTest, ButtonsOfferThePurchaseOnlyWhenTheBalanceCoversIt) {
  struct Case {
    int shape;
    int money;
    bool bought;
    bool unlockShown;
    bool moneyShown;
  };
  const Case cases[] = {
      {6, 400, false, true, false},  // the balance equals the price
      {6, 399, false, false, true},  // one less
      {6, 0, true, false, false},    // bought
      {5, 0, false, false, false},   // a set's first colour is never sold
      {5, 5000, false, false, false}, {0, 0, false, false, false},
  };
  TakePencil(0, 0);
  Enter();
  for (const Case& c : cases) {
    Data::SetMoney(c.money);
    // Balance and flag are written before ChangeShape, which chooses the buttons from them.
    // Writing false also takes back a purchase left by an earlier row.
    PencilStage::Unlocked(c.shape, c.bought);
    stage->ChangeShape(c.shape, true);
    EXPECT_EQ(Shown(stage->unlockButton.Get()), c.unlockShown) << c.shape << " at " << c.money;
    EXPECT_EQ(Shown(stage->moneyButton.Get()), c.moneyShown) << c.shape << " at " << c.money;
  }
}

TEST_F(PencilStageTest, ChangeShapeRaisesTheNewBlankAndShowsItsNeighbours) {
  TakePencil(0, 0);
  Enter();
  stage->SetEnabled(false);  // the ring, standing at variant 0, would bring the pointer back
  // Variant 3 is raised first and then left, so the check that it is back at height 0 also covers
  // a blank whose rise was cut short.
  stage->ChangeShape(3, false);
  stage->ChangeShape(1, false);
  RunFor(0.5f);
  EXPECT_EQ(Data::shape(), 1);
  EXPECT_FLOAT_EQ(Blank(1).transform().localPosition().y, 2.5f);
  EXPECT_FLOAT_EQ(Blank(3).transform().localPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(Blank(0).transform().localPosition().y, 0.0f);

  // Four places either side are shown, the next two hidden, the rest left as they were.
  for (int k = 0; k < 15; ++k) {
    // Leaves 7 and 9 active on purpose: 9 has to be hidden by the next call, while 7 lies outside
    // its reach and has to stay.
    Blank(k).gameObject().SetActive(k == 7 || k == 9);
  }
  stage->ChangeShape(20, false);  // clamped to the last variant
  EXPECT_EQ(Data::shape(), 14);
  // Neighbours wrap round the ring. From 14 the shown ones are 10 to 14 and 0 to 3, the hidden
  // ones 8, 9, 4 and 5; 6 and 7 are not touched.
  const bool shown[15] = {true,  true,  true, true, false, false, false, true,
                          false, false, true, true, true,  true,  true};
  for (int k = 0; k < 15; ++k) {
    EXPECT_EQ(Blank(k).gameObject().activeSelf(), shown[k]) << k;
  }
}

// Only a pencil never finished, entered from the shelf, rolls the ring on by its place in the
// set; the blank under the pointer then stands raised where the chosen pencil stands.
TEST_F(PencilStageTest, IntroRollsTheRingOnByThePencilsPlaceInItsSet) {
  // The pencil is at index 3 of set 1, whose first variant is 5. The first case rolls on to 5 + 3
  // = 8, the other two stay at 5.
  const struct {
    bool finished;
    bool retry;
    int shape;
  } cases[] = {{false, false, 8}, {false, true, 5}, {true, false, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "finished " << c.finished << ", retry " << c.retry);
    Pencil& current = TakePencil(1, 3);
    current.shape = 5;
    current.SetUnlocked(c.finished);
    game->stage = Stage::Pencil;
    stage->Intro(c.retry);
    EXPECT_FALSE(stage->enabled());
    EXPECT_TRUE(stage->gameObject().activeSelf());
    // Half a second in, the ring is still more than one unit above its place, so it is seen coming
    // down from above.
    RunFor(0.5f);
    EXPECT_GT(stage->pencilsParent.Get()->position().y, stage->pencilPosition.y + 1.0f);
    RunFor(0.55f);
    EXPECT_FALSE(current.gameObject().activeSelf()) << "the blank stands in for it";
    const glm::vec3 held = current.transform().position();
    // The hidden pencil waits 2.5 above the stage's place, the height to which a chosen blank is
    // raised, so the two line up when one replaces the other.
    EXPECT_NEAR(glm::distance(held, stage->pencilPosition + glm::vec3(0, 2.5f, 0)), 0.0f, 1e-3f);
    RunFor(1.2f);
    EXPECT_TRUE(stage->enabled());
    EXPECT_EQ(Data::shape(), c.shape);
    // For variant 8 the ring stands at 24 × 8 = 192 degrees.
    EXPECT_NEAR(RingAngle(), 24.0f * static_cast<float>(c.shape), 1e-3f);
    const glm::vec3 raised = Blank(c.shape).transform().position();
    EXPECT_NEAR(glm::distance(raised, stage->pencilPosition + glm::vec3(0, 2.5f, 0)), 0.0f, 1e-3f);
    for (int k = 5; k < 9; ++k) {
      if (k != c.shape) {
        EXPECT_NEAR(Blank(k).transform().localPosition().y, 0.0f, 1e-4f) << k;
      }
    }
    // Leaving through Set drops the pencil, and the wait lets the ring finish lifting away, so the
    // next case enters from the same state.
    stage->Set();
    RunFor(1.1f);
  }
}

TEST_F(PencilStageTest, SelectHandsTheChosenVariantToTheCurrentPencil) {
  Pencil& current = TakePencil(1, 0);
  current.shape = 5;
  // A finished pencil does not roll the ring on, so the intro ends at variant 5 and the test alone
  // moves it to 7.
  current.SetUnlocked(true);
  PencilStage::Unlocked(7, true);
  Enter();
  SetRingAngle(24.0f * 7.0f);
  // One frame lets the stage read the new angle; the half second after it lets the blank rise
  // fully before its pose is taken.
  RunTo(frameCount + 1);
  ASSERT_EQ(Data::shape(), 7);
  RunFor(0.5f);
  const Pencil& blank = Blank(7);
  // Position and rotation are copied before Select, which lowers and hides the blank.
  const glm::vec3 where = blank.transform().position();
  const glm::quat how = blank.transform().rotation();

  stage->Select();
  EXPECT_TRUE(current.gameObject().activeSelf());
  EXPECT_EQ(current.shape, 7);
  EXPECT_EQ(current.transform().position(), where);
  EXPECT_NEAR(glm::dot(current.transform().rotation(), how), 1.0f, 1e-6f);
  for (std::size_t part = 0; part < 3; ++part) {
    const Craftable& made = *current.parts[part].Get();
    const Craftable& chosen = *blank.parts[part].Get();
    // Materials are shared with the blank, but each mesh must be a different object because the
    // current pencil is cut later.
    EXPECT_EQ(made.rend.Get()->sharedMaterial(), chosen.rend.Get()->sharedMaterial()) << part;
    EXPECT_NE(made.filter.Get()->sharedMesh(), chosen.filter.Get()->sharedMesh())
        << "carving must not reach the blank's mesh, part " << part;
  }
  // Variant 7 is colour 7 - 5 = 2 of set 1.
  EXPECT_EQ(current.parts[0].Get()->rend.Get()->sharedMaterial(), templates.sets[1].colors[2]);
  EXPECT_FALSE(blank.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(blank.transform().localPosition().y, 0.0f);
  EXPECT_FALSE(stage->gameObject().activeSelf());
  EXPECT_EQ(game->stage, Stage::Cut);
  EXPECT_TRUE(Reported("Pencil:Select:7"));
  RunFor(1.1f);
  EXPECT_FALSE(stage->pencilsParent.Get()->gameObject().activeSelf()) << "lifted away";
}

// A locked variant cannot be taken: the ring turns back to the nearest unlocked one below it.
TEST_F(PencilStageTest, SelectOnALockedVariantRollsBackToTheNearestUnlockedBelow) {
  Pencil& current = TakePencil(1, 0);
  current.shape = 5;
  current.SetUnlocked(true);
  UnlockPencils(templates.sets[1], 1);  // variant 5 free
  // Variants 5 and 6 are now unlocked, 7 and 8 are not. From 8 the search passes 7 and stops at 6,
  // though 5 would be open as well.
  PencilStage::Unlocked(6, true);
  Enter();
  SetRingAngle(24.0f * 8.0f);
  RunTo(frameCount + 1);
  ASSERT_EQ(Data::shape(), 8);

  stage->Select();
  // The choice is completed only when the ring has turned back: not yet after 0.5 s, but done by
  // 1.1 s.
  RunFor(0.5f);
  EXPECT_EQ(game->stage, Stage::Pencil) << "still turning back";
  RunFor(0.6f);
  EXPECT_EQ(game->stage, Stage::Cut);
  EXPECT_EQ(current.shape, 6);
  EXPECT_TRUE(Reported("Pencil:Select:6"));
}

TEST_F(PencilStageTest, ButtonsDoNothingWhileTheStageIsDisabled) {
  TakePencil(0, 0);
  game->stage = Stage::Pencil;
  stage->Intro(false);
  RunFor(0.2f);
  // Variant 2 costs 200 and the starting balance is 1000, so the purchase would be affordable;
  // only the disabled stage keeps the money at 1000.
  Data::SetShape(2);
  stage->Unlock();
  stage->Select();
  stage->Set();
  EXPECT_EQ(Data::money(), 1000);
  EXPECT_EQ(game->stage, Stage::Pencil);
  // Set would have dropped the current pencil, so its presence shows that this call was ignored
  // too.
  EXPECT_NE(BasicBehaviour::pencil.Get(), nullptr);
}

// The balance drops at once; the flag, the label and the button follow when the price arrives.
TEST_F(PencilStageTest, PurchaseLeavesTheBalanceAndTheStoredFlagRight) {
  TakePencil(0, 0);
  Enter();
  SetRingAngle(24.0f * 3.0f);
  RunTo(frameCount + 1);
  ASSERT_EQ(Data::shape(), 3);
  ASSERT_TRUE(Shown(stage->unlockButton.Get()));

  stage->Unlock();
  // The price is taken at once, 1000 - 200 = 800, and the stage is disabled until the flight of
  // the money ends, which keeps a second press from paying twice.
  EXPECT_EQ(Data::money(), 800);
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(stage->Unlocked(3));
  RunFor(1.0f);
  EXPECT_EQ(Data::money(), 800);
  EXPECT_TRUE(stage->enabled());
  // The stored flag and the unlock rule are checked separately, since the rule can also be met by
  // finished pencils.
  EXPECT_TRUE(Data::GetBoolean(Data::PencilShapeKey(3), false));
  EXPECT_TRUE(stage->Unlocked(3));
  EXPECT_FALSE(Shown(stage->costs[3].Get()));
  EXPECT_FALSE(Shown(stage->unlockButton.Get()));
  EXPECT_TRUE(Reported("Pencil:Unlock:3"));

  // Already bought, or a balance that no longer covers the price: a stale press changes nothing.
  stage->Unlock();
  Data::SetMoney(100);
  // Variant 4 costs 200 and only 100 is left, so this press fails on the balance, whereas the one
  // before it failed because variant 3 was already bought.
  stage->ChangeShape(4, true);
  stage->Unlock();
  RunFor(1.0f);
  EXPECT_EQ(Data::money(), 100);
  EXPECT_FALSE(stage->Unlocked(4));
  EXPECT_TRUE(stage->enabled());
}

TEST_F(PencilStageTest, MoneyOfferPaysAndThenOffersThePurchase) {
  TakePencil(0, 0);
  // Variant 2 costs 200, so 150 is too little and the stage starts with the money offer instead of
  // the purchase.
  Data::SetMoney(150);
  Enter();
  SetRingAngle(24.0f * 2.0f);
  RunTo(frameCount + 1);
  ASSERT_TRUE(Shown(stage->moneyButton.Get()));
  ASSERT_FALSE(Shown(stage->unlockButton.Get()));

  stage->GetMoney();
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(Shown(stage->moneyText.Get()));
  RunFor(0.8f);
  // The offer pays 2000 on top of the 150. That covers the price, so the buttons change places
  // without the ring being moved.
  EXPECT_EQ(Data::money(), 2150);
  EXPECT_TRUE(stage->enabled());
  EXPECT_TRUE(Shown(stage->moneyText.Get()));
  EXPECT_FALSE(Shown(stage->moneyButton.Get()));
  EXPECT_TRUE(Shown(stage->unlockButton.Get()));
}

// The pencil, the game's stage and the stage's object change at once, while the ring is animated
// on its own and is hidden only after it has risen by 60.
TEST_F(PencilStageTest, BackToTheShelfDropsTheCurrentPencil) {
  TakePencil(0, 0);
  Enter();
  stage->Set();
  EXPECT_EQ(BasicBehaviour::pencil.Get(), nullptr);
  EXPECT_EQ(game->stage, Stage::Set);
  EXPECT_FALSE(stage->gameObject().activeSelf());
  RunFor(1.1f);
  EXPECT_FALSE(stage->pencilsParent.Get()->gameObject().activeSelf());
  EXPECT_NEAR(stage->pencilsParent.Get()->position().y, stage->pencilPosition.y + 60.0f, 1e-3f);
}

// Settings, and with them the reset, open only while the stage takes input.
TEST_F(PencilStageTest, ResetProgressLiftsTheRingAwayAndHidesTheStage) {
  TakePencil(0, 0);
  Enter();
  // Unlike the return to the shelf, this is checked only for the stage and its ring: input stops
  // at once and the ring still finishes its climb after the stage's object is hidden.
  stage->ResetProgress();
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(stage->gameObject().activeSelf());
  RunFor(1.1f);
  EXPECT_FALSE(stage->pencilsParent.Get()->gameObject().activeSelf());
  EXPECT_NEAR(stage->pencilsParent.Get()->position().y, stage->pencilPosition.y + 60.0f, 1e-3f);
}
