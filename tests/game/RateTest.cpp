/*
 * Checks when the rating prompt may appear, what it records, and how the game controller offers it
 * after a round. The first tests call the prompt directly; the later ones set the controller's
 * stage and call Next or Set, so the prompt is reached through the game flow. Both routes share
 * the progress kept in Data: the current set and pencil, the level last asked at, and the rated
 * flag.
 */
#include "game/Rate.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/platform/AnalyticsSdk.h"
#include "game/SetStage.h"
#include "support/LogCapture.h"

namespace {

// The controller's fixture with a real prompt in place of the recording one; the prompt may ask
// at levels 2 and 12.
class RateTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    rate = &Add<Rate>("Rate prompt");
    rate->levels = {2, 12};
    game->rate = *rate;
    driver.Step();  // the start-up hides it
  }

  // A level is the set times ten plus the pencil, so level 12 is stored as set 1, pencil 2.
  static void AtLevel(int level) {
    Data::SetSet(level / 10);
    Data::SetPencil(level % 10);
  }
  bool shown() const { return rate->gameObject().activeSelf(); }
  static bool Sent(const char* name) {
    for (const auto& event : engine::AnalyticsSdk::events()) {
      if (event.name == name) {
        return true;
      }
    }
    return false;
  }

  Rate* rate = nullptr;
};

TEST_F(RateTest, ItMayAskOnlyAtAListedLevelAboveTheLastOneAskedAtAndNeverAfterRating) {
  struct Case {
    const char* name;
    bool rated;
    int rateShowed;
    int level;
    bool canShow;
  };
  // The level must be strictly above the last one asked at: 2 after 2 is refused, 12 after 2 is
  // allowed. In the last row 12 is listed and above 0, so the rated flag alone refuses it.
  const Case cases[] = {
      {"fresh at a listed level", false, 0, 2, true},
      {"fresh at a level not listed", false, 0, 3, false},
      {"at the level it last asked at", false, 2, 2, false},
      {"at a listed level below the last one asked at", false, 12, 2, false},
      {"at a listed level above the last one asked at", false, 2, 12, true},
      {"after rating", true, 0, 12, false},
  };
  for (const Case& c : cases) {
    Data::SetRated(c.rated);
    Data::SetRateShowed(c.rateShowed);
    AtLevel(c.level);
    EXPECT_EQ(rate->canShow(), c.canShow) << c.name;
  }
}

TEST_F(RateTest, ShowingRecordsTheLevelSoEachListedLevelAsksOnce) {
  AtLevel(2);
  ASSERT_TRUE(rate->canShow());
  rate->Show();
  EXPECT_TRUE(shown());
  EXPECT_EQ(Data::rateShowed(), 2);
  EXPECT_FALSE(rate->canShow());
  rate->Later();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(Data::rated());
  // Putting the prompt off does not count as rating, so the next listed level may still ask.
  AtLevel(12);
  EXPECT_TRUE(rate->canShow());
}

TEST_F(RateTest, RatingHidesReportsAndHandsTheStoreLinkToTheSystemOnce) {
  AtLevel(2);
  rate->Show();
  LogCapture log;
  rate->Android();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(Data::rated());
  EXPECT_TRUE(Sent("Rate"));
  // The desktop has no store: the link reaches the system, which logs it.
  EXPECT_TRUE(log.Logged("market://details?id=" PENCILS_APP_ID));
  AtLevel(12);
  EXPECT_FALSE(rate->canShow());
}

TEST_F(RateTest, TheReturnToTheShelfAfterARoundOffersThePromptOnceAnyInterstitialCloses) {
  AtLevel(2);
  game->stage = Stage::Finish;
  ad->ready = true;
  game->Next();
  EXPECT_FALSE(shown()) << "not over the interstitial";
  // The test closes the interstitial by hand; the prompt waits for this callback.
  ad->onClose();
  EXPECT_TRUE(shown());
  EXPECT_EQ(Data::rateShowed(), 2);

  // The next round at the same level does not ask again.
  rate->Later();
  game->stage = Stage::Finish;
  ad->ready = false;
  // With no interstitial ready nothing delays the prompt, so it stays hidden because level 2 is
  // not above the recorded 2.
  game->Next();
  EXPECT_FALSE(shown());
}

// The shelf, entered after the last pencil of a set, moves on to the next set.
class ShelfMovingOn : public engine::Cloneable<ShelfMovingOn, SetStage> {
 public:
  // Turns set 0, pencil 2 into level 12, which is also listed, so only the recorded level shows
  // which of the two was used.
  void Intro() override { Data::SetSet(Data::set() + 1); }
};

TEST_F(RateTest, ItAsksAtTheLevelOfTheRoundEvenWhenTheShelfMovesOnToTheNextSet) {
  game->setStage = Add<ShelfMovingOn>("Moving shelf");
  AtLevel(2);
  game->stage = Stage::Finish;
  game->Next();
  EXPECT_TRUE(shown());
  EXPECT_EQ(Data::rateShowed(), 2) << "the round was at level 2, not at the next set's 12";
}

TEST_F(RateTest, NeitherAnUnlistedLevelNorGoingBackMidRoundOffersThePrompt) {
  AtLevel(3);
  game->stage = Stage::Finish;
  game->Next();
  EXPECT_FALSE(shown());
  EXPECT_EQ(Data::rateShowed(), 0);

  // Level 2 is listed and not yet asked at, so the unfinished stage is the one thing that holds
  // the prompt back.
  AtLevel(2);
  game->stage = Stage::Cut;
  game->Set();
  EXPECT_FALSE(shown()) << "only a finished round offers it";
}

}  // namespace
