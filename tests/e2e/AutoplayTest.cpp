#include "E2eFixture.h"
#include "crafting/Craftable.h"
#include "crafting/CutStage.h"
#include "crafting/PencilFile.h"
#include "engine/core/Time.h"
#include "engine/ui/Toggle.h"
#include "game/Set.h"
#include "game/SetStage.h"
#include "progression/Ad.h"
#include "progression/Badge.h"
#include "progression/Badges.h"

namespace {

class AutoplayTest : public E2eTest {};

}  // namespace

// From a fresh install, through the consent and the permission prompt, the player takes the shelf's
// first pencil, keeps its colour and carves every phase onto its mark: each phase's mark lights,
// nothing breaks, the score is 100 and pays its money, perfect bonus and three stars, and back on
// the shelf the carved pencil stands in its slot.
TEST_F(AutoplayTest, AFreshInstallPlaysAPerfectRound) {
  Autoplay player({.rounds = 1});
  Start(Folder("fresh"), &player);
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Finish; }, 240.0)) << player.doing();
  const Pencil& carved = *BasicBehaviour::pencil.Get();
  const std::string name = carved.gameObject().name();
  EXPECT_EQ(name, game().sets1[0].Get()->pencils[0].Get()->gameObject().name())
      << "the first pencil of the first set";
  EXPECT_FALSE(carved.broken);
  const CutStage& lathe = *game().cutStage.Get();
  const std::size_t phases = carved.cutters.size();
  ASSERT_EQ(lathe.index, static_cast<int>(phases)) << "every phase was carved";
  for (std::size_t i = 0; i < phases && i < lathe.phases.size(); ++i) {
    EXPECT_TRUE(lathe.phases[i].Get()->isOn()) << "phase " << i;
  }
  std::vector<std::vector<glm::vec3>> vertices;
  for (const auto& part : carved.parts) {
    vertices.push_back(part.Get()->GetVertices());
  }

  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  Step(120);  // the shelf settles
  EXPECT_EQ(game().stage, Stage::Set);
  EXPECT_TRUE(Data::GetBoolean(Data::PencilKey(name), false));
  EXPECT_EQ(Data::money(), 1000 + 100 + 50 * static_cast<int>(phases)) << "score and bonus";
  EXPECT_EQ(Data::mistery(), 3) << "three stars";
  const auto file = engine::Files::ReadAllBytes(engine::Files::DataFolder() / "Pencils" / name);
  ASSERT_TRUE(file);
  const PencilFile saved = PencilFile::Decode(*file, static_cast<int>(vertices.size()),
                                              static_cast<int>(vertices[0].size()));
  EXPECT_EQ(saved.score, 100);
  const Pencil& inItsSlot = *BasicBehaviour::set.Get()->pencils[0].Get();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    EXPECT_EQ(inItsSlot.parts[i].Get()->GetVertices(), vertices[i]) << "part " << i;
  }
  // On the way the player agreed to the privacy policy, let the phone-state request be asked and
  // was taken through the anti-addiction check as the signed-in adult the plugin answers for.
  EXPECT_EQ(engine::PreferenceStore::GetInt("PrivacyPolicyPop"), 1);
  EXPECT_EQ(engine::PreferenceStore::GetInt("WAS_REQUESTED_READ_PHONE_STATE"), 1);
  EXPECT_TRUE(engine::PreferenceStore::HasKey("AntiaddicDateTime"));
}

// After a round the player resets the progress from the settings: the start-up runs again from
// the privacy consent, and the progress is that of a fresh install.
TEST_F(AutoplayTest, AResetFromTheSettingsStartsAgainFromTheConsent) {
  Autoplay player({.rounds = 1, .resetAtEnd = true});
  Start(Folder("reset"), &player);
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 300.0));
  EXPECT_EQ(player.resets(), 1);
  EXPECT_EQ(player.answered("Privacy agree"), 2) << "asked again after the reset";
  EXPECT_EQ(engine::PreferenceStore::GetInt("PrivacyPolicyPop"), 1);
  EXPECT_EQ(Data::money(), 1000);
  EXPECT_EQ(game().stage, Stage::Set);
  EXPECT_EQ(BasicBehaviour::pencil.Get(), nullptr) << "the pencil of the round is gone";
}

// Round after round the first set fills: at twelve stars the mystery box is offered and left for
// later, and once the set's last pencil is carved the shelf slides on to the next set and presents
// the first set's collection badge, which the player takes.
TEST_F(AutoplayTest, ACompletedSetMovesTheShelfOnAndPresentsItsCollectionBadge) {
  Autoplay player({.rounds = 20});
  Start(Folder("collector"), &player);
  ASSERT_TRUE(StepUntil([&] { return player.answered("Collection take") == 1; }, 1200.0))
      << "the player was " << player.doing() << " after " << player.rounds() << " rounds";
  EXPECT_EQ(Data::set(), 1);
  EXPECT_TRUE(game().sets1[0].Get()->allUnlocked());
  const Badge* collection = game().badges.Get()->GetBadge(0);
  ASSERT_NE(collection, nullptr);
  EXPECT_TRUE(collection->unlocked()) << "the first set's collection badge";
  EXPECT_GE(player.answered("Mistery later"), 1) << "a box was offered on the way";
  EXPECT_LT(Data::mistery(), game().misteryMax);
  ASSERT_TRUE(StepUntil([&] { return player.begun() > player.rounds(); }, 60.0))
      << "the next set's first round begins";
}

// The first attempt pushes the cutter through the pencil, which breaks and pays nothing; the
// player retries the same pencil from the result and carves it perfectly.
TEST_F(AutoplayTest, ABrokenPencilIsRetriedAndThenCarved) {
  Autoplay player({.rounds = 1, .plan = {{.breaks = true, .retry = true}}});
  Start(Folder("breaker"), &player);
  ASSERT_TRUE(StepUntil(
      [&] {
        const Pencil* held = BasicBehaviour::pencil.Get();
        return held != nullptr && held->broken;
      },
      240.0))
      << player.doing();
  const std::string name = BasicBehaviour::pencil.Get()->gameObject().name();
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Finish; }, 30.0));
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Pencil; }, 60.0)) << "Retry";
  EXPECT_EQ(Data::money(), 1000) << "a broken pencil pays nothing";
  EXPECT_FALSE(Data::GetBoolean(Data::PencilKey(name), false));
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  EXPECT_EQ(BasicBehaviour::set.Get()->pencils[0].Get()->gameObject().name(), name);
  EXPECT_TRUE(Data::GetBoolean(Data::PencilKey(name), false));
  EXPECT_GT(Data::money(), 1100) << "the retry carved it whole";
}

// The first attempt breaks the pencil and the player takes the repair offer, watching its video
// until the reward is earned before closing it: the pencil comes back whole at 100 and counts as
// carved. Later rounds pass; once the level reaches the interstitials' first and the delay since
// that video has gone by, an interstitial follows a passing round, closed as soon as it may be.
TEST_F(AutoplayTest, ABrokenPencilIsRepairedThroughAVideoAndAnInterstitialFollowsLater) {
  plugin_.ads.rewardedSeconds = 2.0;
  plugin_.ads.interstitialSeconds = 1.0;
  Autoplay player({.rounds = 6, .plan = {{.breaks = true, .repair = true}}});
  Start(Folder("repairer"), &player);
  ASSERT_TRUE(StepUntil([&] { return player.rounds() == 1; }, 300.0)) << player.doing();
  const double videoEnded = engine::Time::time();
  EXPECT_EQ(player.ads(), 1) << "the repair's video";
  EXPECT_EQ(player.interstitials(), 0);
  const std::string name = game().sets1[0].Get()->pencils[0].Get()->gameObject().name();
  EXPECT_TRUE(Data::GetBoolean(Data::PencilKey(name), false)) << "repaired, it counts as carved";
  EXPECT_GT(Data::money(), 1000) << "the repaired pencil pays";

  const Ad& policy = *engine::FindObjectOfType<Ad>();
  ASSERT_TRUE(StepUntil([&] { return player.interstitials() == 1; }, 600.0))
      << "the player was " << player.doing() << " after " << player.rounds() << " rounds";
  EXPECT_GE(Game::level(), policy.interstitialLevel());
  EXPECT_GE(engine::Time::time() - videoEnded, policy.interstitialDelay);
  EXPECT_GE(player.rounds(), 2) << "after a passing round";
  ASSERT_TRUE(StepUntil(
      [&] { return game().stage == Stage::Set && player.begun() > player.rounds(); }, 60.0))
      << "the shelf comes back after the interstitial and the next round begins";
}

// Four perfect rounds bring twelve stars: the shelf offers the mystery box, the player opens it
// through its video, and the prize is one of the mystery badges.
TEST_F(AutoplayTest, TwelveStarsOfferTheMysteryBoxWhichIsOpened) {
  plugin_.ads.rewardedSeconds = 2.0;
  Autoplay player({.rounds = 6, .openBoxes = true});
  Start(Folder("opener"), &player);
  ASSERT_TRUE(StepUntil([&] { return player.answered("Mistery open") == 1; }, 900.0))
      << "the player was " << player.doing() << " after " << player.rounds() << " rounds";
  EXPECT_EQ(player.rounds(), 4) << "three stars a round";
  const Badges& badges = *game().badges.Get();
  ASSERT_TRUE(StepUntil(
      [&] {
        return std::any_of(badges.mystery.begin(), badges.mystery.end(),
                           [](const auto& badge) { return badge.Get()->unlocked(); });
      },
      30.0))
      << "a mystery badge is the prize";
  EXPECT_EQ(player.ads(), 1) << "the box's video";
  EXPECT_EQ(player.answered("Mistery later"), 0);
  ASSERT_TRUE(StepUntil([&] { return player.begun() > player.rounds(); }, 60.0))
      << "the shelf is the player's again";
}
