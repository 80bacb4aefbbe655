/*
 * Plays a table of stage changes through the game and checks whether an interstitial comes between
 * the old stage and the next. Each row rebuilds the fixture, waits until the service has an ad,
 * sets level, group, score and delay, then makes one move. Without an ad the journal shows the
 * next intro at once; with one it stays empty until the overlay is closed and the policy ends the
 * flow.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdFixture.h"
#include "crafting/Pencil.h"
#include "desktop/AdOverlay.h"
#include "engine/core/Time.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/GameFixture.h"
#include "progression/Ad.h"
#include "services/ads/PinegroveAdManagers.h"

namespace progression::testing {
namespace {

using Calls = std::vector<std::string>;

// The first three leave the result screen; the last two start from the shelf and the pencil stage,
// where no row expects an ad.
enum class Leave { NextFromFinish, Retry, Set, NextFromShelf, NextFromPencil };

struct Moment {
  const char* name;
  int level;     // 10 × set + pencil; interstitials from level 2
  float nextIn;  // seconds from now to the policy's next interstitial time
  int score;     // pass mark 60
  int group;
  Leave leave;
  bool interstitial;
};

// The controller with its recording stages, the real ad policy in place of the recording one
// and the desktop stand-in behind the ad service, stepped until the service has an interstitial.
class AdMomentsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    standIn.emplace();
    ad->gameObject().SetActive(false);
    policy = &Add<Ad>("Ad policy");
    policy->interstitialLevel1 = 2;
    PinegroveAdManagers::Instance();
    while (engine::Time::unscaledTimeAsDouble() < kInterstitialReady) {
      driver.Step();
    }
  }
  void TearDown() override {
    GameFixture::TearDown();
    standIn.reset();
  }

  // A current pencil of the given score, made from colour template 3.
  void Round(int score) {
    Pencil& colour = Add<Pencil>("Colour 3");
    // Four slots make index 3 valid for the current pencil's shape; slots 0 to 2 stay null.
    pencilStage->pencils.assign(4, nullptr);
    pencilStage->pencils[3] = &colour;
    Pencil& current = Add<Pencil>("Current");
    current.shape = 3;
    current.score = score;
    BasicBehaviour::pencil = &current;
  }

  std::optional<StandInAds> standIn;
  Ad* policy = nullptr;
};

TEST_F(AdMomentsTest, InterstitialsRunBetweenRoundsOnlyWhereTheRulesAllow) {
  // The retry rows pin the score limit of each group: in group 1 a 60 brings an ad and a 59 does
  // not, in group 2 a 100 does and a 99 does not.
  const Moment moments[] = {
      {"finish below the first level", 1, -1.0f, 80, 1, Leave::NextFromFinish, false},
      {"finish at the first level", 2, -1.0f, 80, 1, Leave::NextFromFinish, true},
      {"finish above it, after the delay", 12, -1.0f, 60, 2, Leave::NextFromFinish, true},
      {"finish within the delay", 12, 10.0f, 100, 1, Leave::NextFromFinish, false},
      {"failed round back to the shelf", 12, -1.0f, 30, 1, Leave::Set, false},
      {"failed round retried", 12, -1.0f, 59, 1, Leave::Retry, false},
      {"passing retry in group 1", 12, -1.0f, 60, 1, Leave::Retry, true},
      {"passing retry in group 2", 12, -1.0f, 99, 2, Leave::Retry, false},
      {"perfect retry in group 2", 12, -1.0f, 100, 2, Leave::Retry, true},
      {"retry within the delay", 12, 10.0f, 100, 1, Leave::Retry, false},
      {"retry below the first level", 1, -1.0f, 100, 1, Leave::Retry, false},
      {"from the shelf", 12, -1.0f, 100, 1, Leave::NextFromShelf, false},
      {"from the pencil stage", 12, -1.0f, 100, 1, Leave::NextFromPencil, false},
  };
  for (const Moment& m : moments) {
    // The framework has already run SetUp once, so the first row tears that down and later rows
    // the row before; no shown ad or running delay carries over. The framework's own TearDown then
    // matches the last SetUp.
    TearDown();
    SetUp();
    Data::SetSet(m.level / 10);
    Data::SetPencil(m.level % 10);
    Data::SetGroup(m.group);
    Round(m.score);
    // A nextIn of -1 puts the time in the past, so the delay is over; 10 keeps it running through
    // the move.
    policy->nextInterstitialTime = engine::Time::time() + m.nextIn;
    // With an ad known to be loaded, a row that expects none cannot pass merely because the
    // service had nothing to show.
    ASSERT_TRUE(PinegroveAdManagers::Instance().IsInterstitialAdReady()) << m.name;
    Journal().clear();

    std::string entered;
    switch (m.leave) {
      case Leave::NextFromFinish:
        game->stage = Stage::Finish;
        game->Next();
        entered = "setStage.Intro";
        break;
      case Leave::Retry:
        game->stage = Stage::Finish;
        game->Retry();
        entered = "pencilStage.Intro(retry)";
        break;
      case Leave::Set:
        game->stage = Stage::Finish;
        game->Set();
        entered = "setStage.Intro";
        break;
      case Leave::NextFromShelf:
        game->stage = Stage::Set;
        game->Next();
        entered = "pencilStage.Intro";
        break;
      case Leave::NextFromPencil:
        game->stage = Stage::Pencil;
        game->Next();
        entered = "cutStage.Intro";
        break;
    }

    plugin::AdOverlay* overlay = standIn->overlay();
    if (!m.interstitial) {
      EXPECT_EQ(overlay, nullptr) << m.name;
      EXPECT_EQ(Journal(), Calls{entered}) << m.name << ": the next stage opens at once";
      continue;
    }
    ASSERT_NE(overlay, nullptr) << m.name;
    EXPECT_EQ(overlay->kind(), plugin::AdOverlay::Kind::Interstitial) << m.name;
    EXPECT_TRUE(Journal().empty()) << m.name << ": the next stage waits for the interstitial";
    // With the default 3 s this steps 3.05 s, past the countdown, before the close; the 0.3 s
    // after it cover the policy's quarter-second wait.
    driver.StepSeconds(standIn->plugin().settings().ads.interstitialSeconds + 0.05);
    overlay->Close();
    driver.StepSeconds(0.3);
    EXPECT_EQ(Journal(), Calls{entered}) << m.name;
    EXPECT_FALSE(policy->interstitialReady()) << m.name << ": the delay runs from its end";
  }
}

}  // namespace
}  // namespace progression::testing
