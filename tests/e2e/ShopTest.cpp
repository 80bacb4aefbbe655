#include "E2eFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldText.h"
#include "game/Set.h"
#include "progression/AdButton.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/PencilStage.h"

namespace {

using Item = Autoplay::Purchase::Item;

class ShopTest : public E2eTest {
 protected:
  static constexpr int kFreshBalance = 1000;

  PencilStage& colours() const { return *game().pencilStage.Get(); }
  Badges& badges() const { return *game().badges.Get(); }

  template <class T>
  static bool OnScreen(const engine::Ref<T>& link) {
    const T* component = link.Get();
    return component != nullptr && component->gameObject().activeInHierarchy();
  }

  // Steps until the player has gone for its `count`th purchase.
  ::testing::AssertionResult UntilPurchase(const Autoplay& player, std::size_t count) {
    if (StepUntil([&] { return player.purchases().size() >= count || player.stuck(); }, 120.0) &&
        !player.stuck()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the player was " << player.doing() << " after "
                                         << player.purchases().size() << " purchases";
  }
};

}  // namespace

// On the carousel the player turns the ring to the cheapest colour in view and buys it: the balance
// falls by its price the moment the button is pressed, before the purchase completes, and the
// round's pencil is carved in that colour. After a restart on the same data folder the colour is
// still bought: the carved pencil stands on the shelf in it, and when the next pencil's carousel
// rolls on to it, it shows neither price nor buy button and Choose takes it as it is.
TEST_F(ShopTest, AColourBoughtOnTheCarouselIsCarvedAndKeptAfterARestart) {
  const std::filesystem::path folder = Folder("colour");
  Autoplay player({.rounds = 1, .plan = {{.buyColour = true}}});
  Start(folder, &player);
  ASSERT_TRUE(UntilPurchase(player, 1));
  const Autoplay::Purchase purchase = player.purchases()[0];
  const int shape = Data::shape();
  EXPECT_EQ(purchase.item, Item::Colour);
  ASSERT_TRUE(purchase.bought);
  EXPECT_EQ(purchase.balance, kFreshBalance);
  EXPECT_EQ(purchase.price, PencilStage::Cost(shape)) << "the label read the price";
  EXPECT_NE(shape % PencilStage::colorsPerSet, 0) << "a set's first colour is not for sale";

  ASSERT_TRUE(StepUntil([] { return Data::money() != kFreshBalance; }, 1.0));
  EXPECT_EQ(Data::money(), kFreshBalance - purchase.price);
  EXPECT_EQ(Autoplay::Balance(), Data::money()) << "the balance shows the fall at once";
  EXPECT_FALSE(colours().Unlocked(shape)) << "while the price is still in flight";
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Cut; }, 30.0)) << player.doing();
  EXPECT_TRUE(colours().Unlocked(shape));
  EXPECT_EQ(BasicBehaviour::pencil.Get()->shape, shape) << "Choose took the bought colour";
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  Step(120);  // the shelf settles
  const int balance = Data::money();
  Stop();

  Autoplay next({.rounds = 1});
  Start(folder, &next);
  ASSERT_TRUE(StepUntil([&] { return next.begun() == 1; }, 60.0)) << next.doing();
  EXPECT_EQ(Data::money(), balance);
  EXPECT_EQ(BasicBehaviour::set.Get()->pencils[0].Get()->shape, shape)
      << "the pencil carved in it comes back from its file in the colour";
  ASSERT_EQ(Data::pencil(), 1) << "the next pencil, whose carousel rolls on by one";
  ASSERT_TRUE(StepUntil([&] { return colours().enabled() && Data::shape() == shape; }, 30.0));
  EXPECT_TRUE(colours().Unlocked(shape));
  EXPECT_FALSE(OnScreen(colours().costs[static_cast<std::size_t>(shape)]));
  EXPECT_FALSE(OnScreen(colours().unlockButton));
  EXPECT_FALSE(OnScreen(colours().moneyButton));
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Cut; }, 30.0)) << next.doing();
  EXPECT_EQ(BasicBehaviour::pencil.Get()->shape, shape);
  EXPECT_EQ(Data::money(), balance) << "nothing is paid twice";
}

// From the HUD's badge button the player opens the badges, goes to the shop tab and buys the
// cheapest badge with exactly the fresh install's balance: the balance falls to 0 at once, and
// once the price has flown to its cell the badge is owned, chosen and on the HUD. After a restart
// it still is, and the panel opens on the shop tab with the marker on its cell.
TEST_F(ShopTest, ABadgeBoughtInTheShopIsChosenAndKeptAfterARestart) {
  const std::filesystem::path folder = Folder("badge");
  Autoplay player({.rounds = 1, .plan = {{.buyBadges = true}}});
  Start(folder, &player);
  ASSERT_TRUE(UntilPurchase(player, 1));
  const Autoplay::Purchase purchase = player.purchases()[0];
  const Badge& cheapest = *badges().shop[0].Get();
  const std::string name = cheapest.gameObject().name();
  EXPECT_EQ(purchase.item, Item::Badge);
  ASSERT_TRUE(purchase.bought);
  EXPECT_EQ(purchase.balance, kFreshBalance);
  EXPECT_EQ(purchase.price, cheapest.cost);
  ASSERT_EQ(cheapest.cost, kFreshBalance) << "the content's prices changed: the case buys with "
                                             "exactly the balance";
  ASSERT_TRUE(StepUntil([] { return Data::money() != kFreshBalance; }, 1.0));
  EXPECT_EQ(Data::money(), 0);
  EXPECT_EQ(Autoplay::Balance(), 0) << "the balance shows the fall at once";
  EXPECT_FALSE(cheapest.unlocked()) << "while the price is still in flight";
  ASSERT_TRUE(StepUntil([&] { return cheapest.unlocked(); }, 2.0));
  EXPECT_EQ(Data::badge(), Badges::groupSize * static_cast<int>(BadgeType::Shop));
  EXPECT_EQ(game().badgesIcon.Get()->gameObject().name(), name) << "the HUD shows it";
  ASSERT_TRUE(StepUntil([&] { return player.begun() == 1; }, 60.0))
      << "the player closes the panel and plays";
  Stop();

  Autoplay next({.rounds = 1, .plan = {{.buyBadges = true}}});
  Start(folder, &next);
  Step(10);  // the start-up
  EXPECT_TRUE(badges().shop[0].Get()->unlocked());
  EXPECT_EQ(Data::badge(), Badges::groupSize);
  EXPECT_EQ(Data::money(), 0);
  EXPECT_EQ(game().badgesIcon.Get()->gameObject().name(), name);
  // The player opens the panel again to shop and finds nothing it can pay for.
  ASSERT_TRUE(UntilPurchase(next, 1));
  EXPECT_FALSE(next.purchases()[0].bought);
  EXPECT_EQ(badges().tab, static_cast<int>(BadgeType::Shop));
  const engine::Toggle& cell = *badges().shopToggles[0].Get();
  EXPECT_EQ(badges().selection.Get()->transform().parent(), &cell.transform());
  EXPECT_TRUE(cell.transform().Find("Place")->gameObject().activeSelf()) << "its model shows";
  EXPECT_FALSE(cell.transform().Find("Cost")->gameObject().activeSelf()) << "its price does not";
}

// The player spends the fresh install's balance on the cheapest badge, then goes for the next
// badge and for a colour. In both places the buy button stays hidden and the money offer stands
// in its place; the player leaves without buying, and Choose takes an unlocked colour instead.
TEST_F(ShopTest, ShortOfMoneyTheMoneyOfferStandsInForTheBuyButton) {
  Autoplay player({.rounds = 1, .plan = {{.buyBadges = true, .buyColour = true}}});
  Start(Folder("spender"), &player);
  ASSERT_TRUE(UntilPurchase(player, 1));
  ASSERT_TRUE(player.purchases()[0].bought) << "the first badge, for the whole balance";

  struct Shortfall {
    const char* where;
    Item item;
    std::function<bool()> buyShown;
    std::function<bool()> offerShown;
    std::function<int()> price;  // of what stands highlighted or in front
  };
  const Shortfall cases[] = {
      {"the badges' shop", Item::Badge, [&] { return OnScreen(badges().unlockButton); },
       [&] { return OnScreen(badges().moneyButton); },
       [&] { return badges().GetBadge(badges().selected)->cost; }},
      {"the carousel", Item::Colour, [&] { return OnScreen(colours().unlockButton); },
       [&] { return OnScreen(colours().moneyButton); },
       [] { return PencilStage::Cost(Data::shape()); }},
  };
  std::size_t count = 1;
  for (const Shortfall& place : cases) {
    ASSERT_TRUE(UntilPurchase(player, ++count)) << place.where;
    const Autoplay::Purchase& tried = player.purchases().back();
    EXPECT_EQ(tried.item, place.item) << place.where;
    EXPECT_FALSE(tried.bought) << place.where;
    EXPECT_EQ(tried.balance, 0) << place.where;
    EXPECT_EQ(tried.price, place.price()) << place.where << ": the label read the price";
    EXPECT_FALSE(place.buyShown()) << place.where;
    EXPECT_TRUE(place.offerShown()) << place.where;
  }
  const int wanted = Data::shape();
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Cut; }, 30.0)) << player.doing();
  EXPECT_FALSE(colours().Unlocked(wanted));
  EXPECT_TRUE(colours().Unlocked(BasicBehaviour::pencil.Get()->shape))
      << "Choose rolled back to a colour the player has";
  EXPECT_FALSE(badges().shop[1].Get()->unlocked());
  EXPECT_EQ(Data::money(), 0) << "nothing more was paid";
}
