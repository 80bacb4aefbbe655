/*
 * Runs the mystery box inside the fully assembled scene and checks the whole course of an offer:
 * shown, opened or declined, hidden again. The tests store points in Data, let simulated seconds
 * pass, call the shelf's methods or the offer's button, and read the result from the box, the
 * badges and the stored points. Points must be stored before the shelf becomes ready, because that
 * is when the offer is decided. The shelf is disabled while a box is offered and enabled once it
 * is hidden, so its enabled flag marks the end of an offer.
 */
#include "progression/MisteryBox.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "content/ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "crafting/Effect.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/AdButton.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/PrizeBadges.h"

namespace {

// The shipped scene with real physics, its badges replaced by two mystery badges (the first
// owned) and a HUD icon for the prize to fly to. The shelf's set arrives in the first second.
class MisteryBoxTest : public testing::Test {
 protected:
  // The order matters: global state is cleared and the random seed fixed before the scene is
  // built, and the badges are swapped before the first frame runs, so the start-up already sees
  // the replacements.
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    engine::Random::SetSeed(5);
    physics = std::make_unique<engine::PhysicsWorld>();
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
    Game& game = *scene.game.Get();
    badges = &Object("Prize badges").AddComponent<PrizeBadges>();
    for (const char* name : {"Owned star", "Locked star"}) {
      badges->mystery.push_back(&Object(name).AddComponent<Badge>());
    }
    // Only the badge at index 1 stays locked, so the prize draw has a single possible result,
    // 2001, whatever the random numbers are.
    badges->mystery[0].Get()->SetUnlocked(true);
    game.badges = badges;
    engine::GameObject& hud = Object("HUD place");
    hud.transform().SetPosition({20.0f, 60.0f, -80.0f});
    icon = &Object("Icon").AddComponent<Badge>();
    icon->transform().SetParent(&hud.transform(), false);
    game.badgesIcon = icon;
    shelf = game.setStage.Get();
    box = shelf->mistery.Get();
  }
  // This runs before the fixture's members are destroyed, so the loop is reset while the physics
  // world and the driver still exist.
  void TearDown() override {
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }

  static engine::GameObject& Object(const char* name) {
    return engine::Scene::current().CreateGameObject(name);
  }

  // Reads the object's own active flag, which also stays true while a declined box is still
  // sliding away.
  bool Offered() const { return shelf->unlockMistery.Get()->activeSelf(); }
  // The start-up, the set's arrival (1 s) and the box's entrance (its decline comes last, 1.5 s).
  void Arrive() { driver.StepSeconds(3.0); }

  // Members are destroyed in reverse order, so the physics world, declared first, goes last.
  std::unique_ptr<engine::PhysicsWorld> physics;
  LoadedContent content;
  engine::HeadlessDriver driver;
  GameScene scene;
  // These four point at components of the current scene and own nothing; SetUp fills them again
  // for each test.
  PrizeBadges* badges = nullptr;
  Badge* icon = nullptr;
  SetStage* shelf = nullptr;
  MisteryBox* box = nullptr;
};

}  // namespace

TEST_F(MisteryBoxTest, TheAssembledChestIsKinematicPartsWithTheirRestPoses) {
  driver.Step();  // the start-up hides the offer
  ASSERT_NE(box, nullptr);
  // The sizes are asserted before the loop because it indexes three lists with the same i; a
  // mismatch stops the test instead of reading past an end.
  ASSERT_EQ(box->bodies.size(), content.definitions.scene.misteryParts.size());
  ASSERT_GE(box->bodies.size(), 6u);
  ASSERT_EQ(box->positions.size(), box->bodies.size());
  ASSERT_EQ(box->angles.size(), box->bodies.size());
  for (std::size_t i = 0; i < box->bodies.size(); ++i) {
    const engine::Rigidbody& part = *box->bodies[i].Get();
    EXPECT_TRUE(part.isKinematic()) << part.gameObject().name();
    EXPECT_EQ(box->positions[i], content.definitions.scene.misteryParts[i].position);
  }
  EXPECT_TRUE(box->glow && box->unlockButton && box->loseButton);
  EXPECT_FALSE(Offered());
}

// Covers one offer from start to end. The box is opened after 3 s; at 0.5 s the parts are flying
// and nothing is awarded, and by 2.1 s the prize has landed and the chest is hidden and whole
// again.
TEST_F(MisteryBoxTest, OpeningBurstsTheChestAndAwardsTheOneLockedBadgeThenTheShelfIsReady) {
  Data::SetMistery(12);
  Arrive();
  ASSERT_TRUE(Offered());
  EXPECT_EQ(Data::mistery(), 0) << "the points are spent when the box is offered";
  // Prize numbers are 2000 plus the index in the mystery list: index 1 is the locked badge here,
  // hence 2001.
  EXPECT_EQ(box->badgeIndex, 2001) << "the prize is drawn before the player decides";
  EXPECT_FALSE(shelf->enabled()) << "the shelf waits for the box";
  EXPECT_TRUE(box->unlockButton.Get()->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(box->loseButton.Get()->transform().localScale().x, 1.0f);
  EXPECT_NEAR(box->transform().localScale().x, 1.0f, 1e-4f);

  // The centre and the starting distances are taken before the opening, since each part is later
  // compared with its own start and not with a common limit.
  const glm::vec3 centre = box->transform().position();
  std::vector<float> before;
  for (const auto& body : box->bodies) {
    before.push_back(glm::distance(body.Get()->transform().position(), centre));
  }
  const Effect& effects = *BasicBehaviour::effect.Get();
  // Silence is asserted first, so that the sound playing after the call must have been started by
  // the opening.
  ASSERT_FALSE(effects.boxSound.Get()->isPlaying());
  shelf->UnlockMistery();
  EXPECT_FALSE(box->unlockButton.Get()->gameObject().activeSelf());
  EXPECT_FALSE(box->loseButton.Get()->gameObject().activeSelf());
  EXPECT_TRUE(effects.boxSound.Get()->isPlaying()) << "the lid's knock rings as the chest bursts";
  EXPECT_TRUE(effects.moneySound.Get()->isPlaying()) << "beside the coin it always rang";
  driver.StepSeconds(0.5);
  for (std::size_t i = 0; i < box->bodies.size(); ++i) {
    engine::Rigidbody& part = *box->bodies[i].Get();
    EXPECT_FALSE(part.isKinematic());
    EXPECT_GT(glm::length(part.velocity()), 1.0f) << part.gameObject().name();
    EXPECT_GT(glm::distance(part.transform().position(), centre), before[i] + 1.0f)
        << part.gameObject().name() << " flies away from the centre";
  }
  EXPECT_TRUE(badges->awarded.empty()) << "the prize is still in flight";

  // 0.5 s and 1.6 s make 2.1 s since the opening, enough for the prize to arrive and for the box
  // to be hidden.
  driver.StepSeconds(1.6);
  EXPECT_EQ(badges->awarded, std::vector<int>{2001});
  EXPECT_TRUE(badges->mystery[1].Get()->unlocked());
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(shelf->enabled()) << "Ready ran again and handed the shelf to the player";
  EXPECT_EQ(Data::mistery(), 0);
  for (std::size_t i = 0; i < box->bodies.size(); ++i) {
    const engine::Rigidbody& part = *box->bodies[i].Get();
    EXPECT_TRUE(part.isKinematic()) << "the chest is put back together when it is hidden";
    // The rest poses are local to the chest, so local positions are compared; the exact match
    // shows that the parts are set back and do not merely come to rest nearby.
    EXPECT_EQ(part.transform().localPosition(), box->positions[i]);
  }

  // With every mystery badge owned the box is never offered and the points keep growing.
  Data::SetMistery(12);
  // Ready is called directly to ask for another offer. With no locked badge left the index becomes
  // -1 and the 12 points are not spent.
  shelf->Ready();
  EXPECT_FALSE(box->CanShow());
  EXPECT_EQ(box->badgeIndex, -1);
  EXPECT_FALSE(Offered());
  EXPECT_EQ(Data::mistery(), 12);
}

// Starts with 25 points: two whole dozens are gone once the box is offered and 1 is left, too few
// for another box after the decline.
TEST_F(MisteryBoxTest, DecliningSlidesTheBoxAwayWithoutAnAwardAndNoSecondBoxFollows) {
  Data::SetMistery(25);
  Arrive();
  ASSERT_TRUE(Offered());
  EXPECT_EQ(Data::mistery(), 1) << "points above the threshold carry over";
  const glm::vec3 rest = box->transform().localPosition();

  shelf->LoseMistery();
  EXPECT_FALSE(box->unlockButton.Get()->gameObject().activeSelf());
  EXPECT_FALSE(box->glow.Get()->isPlaying());
  // At 0.95 s the slide is nearly done, about 15 down and 5 along negative z, but the box is still
  // shown. The further 0.2 s takes it past the end, where it is hidden and the shelf is enabled.
  driver.StepSeconds(0.95);
  EXPECT_TRUE(Offered());
  const glm::vec3 moved = box->transform().localPosition() - rest;
  EXPECT_NEAR(moved.y, -15.0f, 1.0f);
  EXPECT_NEAR(moved.z, -5.0f, 0.4f);
  for (const auto& body : box->bodies) {
    EXPECT_TRUE(body.Get()->isKinematic()) << "declining never bursts the chest";
  }

  driver.StepSeconds(0.2);
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(shelf->enabled());
  EXPECT_TRUE(badges->awarded.empty());
  EXPECT_FALSE(badges->mystery[1].Get()->unlocked());
  EXPECT_EQ(Data::mistery(), 1) << "1 < 12: no second box";
}

// The first box leaves its parts scattered and its index at 2001, so the second offer shows that
// both are renewed. The new badge has index 2 and gives 2002.
TEST_F(MisteryBoxTest, ASecondBoxStartsFromTheAssembledChestAndItsOwnPrize) {
  Data::SetMistery(24);
  Arrive();
  shelf->UnlockMistery();
  driver.StepSeconds(2.2);
  ASSERT_FALSE(Offered());
  EXPECT_EQ(Data::mistery(), 0) << "24 − 12 − 12 would need a second prize";

  // Another locked badge and another dozen stars: the chest is whole again and bobs from rest.
  badges->mystery.push_back(&Object("Third star").AddComponent<Badge>());
  Data::SetMistery(12);
  shelf->Ready();
  ASSERT_TRUE(Offered());
  EXPECT_EQ(box->badgeIndex, 2002);
  // No frame has run since Ready, so this is the first pose of the entrance: at the origin of its
  // parent and scaled to zero, from where it grows.
  EXPECT_EQ(box->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(box->transform().localScale(), glm::vec3(0.0f));
  for (std::size_t i = 0; i < box->bodies.size(); ++i) {
    EXPECT_EQ(box->bodies[i].Get()->transform().localPosition(), box->positions[i]);
  }
}

TEST_F(MisteryBoxTest, TheOfferOpensTheBoxThroughARewardedVideo) {
  Data::SetNoAd(true);  // the reward is paid without a video
  Data::SetMistery(12);
  Arrive();
  AdButton& offer = *box->unlockButton.Get();
  EXPECT_EQ(offer.control.Get(), box) << "the video locks the box";
  ASSERT_TRUE(offer.button.Get()->interactable) << "with ads off a reward is always ready";
  const glm::vec3 centre = box->transform().position();

  // Invoking the click handler takes the same path as a press, so the wiring from button to box is
  // tested as well as the opening.
  offer.button.Get()->onClick.Invoke();
  EXPECT_FALSE(offer.gameObject().activeSelf()) << "the box opened";
  driver.StepSeconds(0.5);
  for (const auto& body : box->bodies) {
    const engine::Rigidbody& part = *body.Get();
    const glm::vec3 place = part.transform().position();
    // An infinite position would pass the distance check below, so NaN and infinity are ruled out
    // separately.
    EXPECT_FALSE(glm::any(glm::isnan(place)) || glm::any(glm::isinf(place)))
        << part.gameObject().name();
    EXPECT_GT(glm::distance(place, centre), 3.0f) << part.gameObject().name();
  }
  driver.StepSeconds(1.6);
  EXPECT_EQ(badges->awarded, std::vector<int>{2001});
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(shelf->enabled());
}

// The offer's video locks the box by its enabled flag: while the video runs the chest goes on
// bobbing (no reset, and no second entrance when the lock lifts) and declining does nothing; once
// the box opens a late decline changes nothing.
TEST_F(MisteryBoxTest, APendingVideoLocksTheBoxWithoutResettingItAndTheFirstChoiceWins) {
  Data::SetMistery(12);
  Arrive();
  ASSERT_TRUE(Offered());
  // A reference and not a copy, so later reads of its scale show the current state of the decline
  // button.
  const engine::Transform& decline = box->loseButton.Get()->transform();
  ASSERT_EQ(decline.localScale(), glm::vec3(1.0f));

  box->SetEnabled(false);  // what the offer does to its control while the video runs
  // Copied by value before time passes; the chest must have left this point 0.3 s later although
  // the box is disabled.
  const glm::vec3 bob = box->transform().localPosition();
  driver.StepSeconds(0.3);
  EXPECT_NE(box->transform().localPosition(), bob) << "still bobbing";
  EXPECT_TRUE(box->glow.Get()->isPlaying());
  shelf->LoseMistery();
  EXPECT_TRUE(decline.gameObject().activeSelf()) << "declining waits for the video";

  box->SetEnabled(true);
  EXPECT_EQ(decline.localScale(), glm::vec3(1.0f)) << "no second entrance";
  shelf->UnlockMistery();
  // The decline comes straight after the opening, with no frame between them, so the first call
  // alone has to shut out the second.
  shelf->LoseMistery();
  const glm::vec3 opened = box->transform().localPosition();
  driver.StepSeconds(0.5);
  // A declined box travels about 15.8 units (15 down and 5 sideways), so the limit of 1.5 tells a
  // slide from the small movement that is left.
  EXPECT_LT(glm::distance(box->transform().localPosition(), opened), 1.5f)
      << "the opened box does not slide away";
  driver.StepSeconds(1.7);
  EXPECT_EQ(badges->awarded, std::vector<int>{2001});
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(shelf->enabled());
}
