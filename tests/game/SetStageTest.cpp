/*
 * Runs the shelf screen end to end in a headless scene: scripted touches and direct button calls
 * go in, and the tests read back the stored progress, the shown set, the pencils' places and the
 * state of the widgets. Most tests first prepare Data and the unlocked pencils, then enter the
 * stage and step time until the slide is over, because the stage takes no input while a set moves.
 * A pencil left in the static BasicBehaviour::pencil before entry makes the stage act as if a
 * round had just ended. Recording doubles count the calls that leave the shelf.
 */
#include "game/SetStage.h"

#include <cmath>
#include <string>
#include <vector>

#include "SetFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/QuitGame.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/MisteryBox.h"
#include "progression/PencilStage.h"

namespace {

class RecordingBadges : public Badges {
 public:
  std::vector<int> unlocked;

  // Gives null outside the collection, so an index past the last badge can be asked for without
  // harm.
  Badge* GetBadge(int index) const override {
    return index >= 0 && index < static_cast<int>(collection1.size())
               ? collection1[static_cast<std::size_t>(index)].Get()
               : nullptr;
  }
  // The index must be within the collection, since the badge is used without a null check. It is
  // really unlocked as well as recorded, so later queries see it as owned.
  void UnlockAndSelect(int index) override {
    unlocked.push_back(index);
    GetBadge(index)->SetUnlocked(true);
  }
};

// A box that offers a prize when told to; opening or losing it takes 0.3 s.
class RecordingBox : public MisteryBox {
 public:
  bool prize = false;
  int opened = 0;
  int lost = 0;
  float progress = 0.0f;

  bool CanShow() override { return prize; }
  engine::Tween Open() override {
    ++opened;
    return Animate();
  }
  engine::Tween Lose() override {
    ++lost;
    return Animate();
  }

 private:
  // Progress is rewound first so that a second run also takes the full 0.3 s. Tests that wait for
  // the box therefore step a little longer, such as 0.4 s.
  engine::Tween Animate() {
    progress = 0.0f;
    return engine::Tweens::To([this] { return progress; }, [this](float p) { progress = p; }, 1.0f,
                              0.3f)
        .SetTarget(*this);
  }
};

class RecordingQuit : public QuitGame {
 public:
  int shown = 0;
  void Show() override { ++shown; }
};

class RecordingPencilStage : public PencilStage {
 public:
  int intros = 0;
  void Intro(bool) override { ++intros; }
};

// The shelf with three sets of four pencils in a small scene: a camera far enough back to see
// every tap distance, the controller (not started: the tests enter the stage themselves),
// doubles for the badges, the box, the quit dialog and the Pencil stage, and the stage's texts,
// bars, button and panels.
class SetStageTest : public SetFixture {
 protected:
  static constexpr int kSets = 3;
  static constexpr int kPencils = 4;

  void SetUp() override {
    // The base set-up comes first because it creates the inactive root that MakeSet hangs the
    // templates on.
    SetFixture::SetUp();
    engine::Input::SetSource(&input_);
    for (int i = 0; i < kSets; ++i) {
      sets_.push_back(&MakeSet("Set" + std::to_string(i), kPencils));
    }

    auto& cameraObject = engine::Scene::current().CreateGameObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(glm::vec3(0.0f, 40.0f, -130.0f));
    camera_ = &cameraObject.AddComponent<engine::Camera>();
    camera_->fieldOfView = 45.0f;
    // The camera uses the same pixel size as the input, so a projected world point can be passed
    // on directly as a touch position.
    camera_->SetPixelSize(glm::vec2(engine::Input::screenWidth(), engine::Input::screenHeight()));

    auto& gameObject = engine::Scene::current().CreateGameObject("Game");
    game_ = &gameObject.AddComponent<Game>();
    game_->SetEnabled(false);
    for (Set* set : sets_) {
      game_->sets1.emplace_back(*set);
    }
    badges_ = &gameObject.AddComponent<RecordingBadges>();
    for (int i = 0; i < kSets; ++i) {
      auto& badge = engine::Scene::current().CreateGameObject("Collection" + std::to_string(i));
      badge.transform().SetParent(&root_->transform(), false);
      badges_->collection1.emplace_back(badge.AddComponent<Badge>());
    }
    game_->badges = *badges_;
    quit_ = &gameObject.AddComponent<RecordingQuit>();
    game_->quitGame = *quit_;
    pencilStage_ = &gameObject.AddComponent<RecordingPencilStage>();
    game_->pencilStage = *pencilStage_;
    variant_ = &MakePencil("Variant", &root_->transform());
    // The colour variant gets its own scale and size and a rebuilt mesh, which is then handed to
    // the filter again. The Play test compares a prepared pencil's vertices with this mesh.
    for (const auto& part : variant_->parts) {
      part.Get()->transform().SetLocalScale(glm::vec3(2.0f));
      part.Get()->size = glm::vec2(3.0f, 0.5f);
      part.Get()->Generate();
      part.Get()->filter.Get()->SetSharedMesh(part.Get()->mesh);
    }
    pencilStage_->pencils.emplace_back(*variant_);

    auto& stageObject = engine::Scene::current().CreateGameObject("Shelf");
    stage_ = &stageObject.AddComponent<SetStage>();
    stage_->setText = Ui<engine::Text>("Set name");
    stage_->title = Ui<engine::Text>("Title");
    stage_->complete = Ui<engine::Text>("Complete");
    stage_->qualityBar = Ui<engine::Slider>("Quality");
    stage_->setsPorgress = Ui<engine::Slider>("Progress");
    stage_->play = Ui<engine::Button>("Play");
    auto& collectionPanel = engine::Scene::current().CreateGameObject("Collection panel");
    stage_->unlockCollection = collectionPanel;
    stage_->unlockedPencil = MakePencil("Showcase", &collectionPanel.transform());
    stage_->unlockPencilGlow = collectionPanel.AddComponent<engine::ParticleSystem>();
    auto& misteryPanel = engine::Scene::current().CreateGameObject("Mistery panel");
    box_ = &misteryPanel.AddComponent<RecordingBox>();
    stage_->unlockMistery = misteryPanel;
    stage_->mistery = *box_;
    game_->setStage = *stage_;
  }

  void TearDown() override {
    // Input holds a pointer to the fixture's own scripted source, so it is detached before the
    // fixture is destroyed.
    engine::Input::SetSource(nullptr);
    engine::Input::Reset();
    SetFixture::TearDown();
  }

  template <class T>
  static T& Ui(const char* name) {
    return engine::Scene::current().CreateGameObject(name).AddComponent<T>();
  }

  // The controller's start-up does this before the stage is entered.
  void Enter() {
    stage_->Initialize();
    stage_->Intro();
    // Long enough for the set to arrive and for the stage to accept input again.
    driver_.StepSeconds(1.6);
  }

  // Scripted events are keyed by frame number, so they are queued for the frame that the next step
  // will run.
  int NextFrame() const { return engine::Time::frameCount() + 1; }
  glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera_->WorldToScreenPoint(world)); }

  void TapAt(glm::vec3 world) {
    input_.Tap(NextFrame(), Screen(world));
    driver_.Step(2);
  }
  // Press on the shelf, drag by dx along world x over a few frames, hold still until the point
  // has caught up with the finger, release; then let the sets finish sliding.
  void Swipe(float dx, double settle = 1.2) {
    const glm::vec3 from = stage_->setPosition + glm::vec3(0.0f, -12.0f, 0.0f);
    // The press falls on frame f and the release on f + 12, so the 13 steps below end on the
    // release frame. From frame 100, f is 101 and the release comes on 113. The finger rests from
    // f + 6 onwards.
    const int f = NextFrame();
    input_.Press(f, Screen(from))
        .Drag(f + 1, f + 6, Screen(from), Screen(from + glm::vec3(dx, 0.0f, 0.0f)))
        .Release(f + 12, Screen(from + glm::vec3(dx, 0.0f, 0.0f)));
    driver_.Step(13);
    driver_.StepSeconds(settle);
  }

  // Valid only while a set is on the shelf: after Intro and before the set has been cleared away.
  Set& Shown() const { return *BasicBehaviour::set.Get(); }
  glm::vec3 PencilWorld(int i) const {
    return Shown().pencils[static_cast<std::size_t>(i)].Get()->transform().position();
  }
  // Compares in the set's local space, so neither the set's turn nor its place on the shelf
  // matters. A pencil is out only at its rest position plus moveSelected, within 0.001; one still
  // gliding counts as not out.
  bool IsOut(int i) const {
    const Set& set = Shown();
    const glm::vec3 local =
        set.pencils[static_cast<std::size_t>(i)].Get()->transform().localPosition();
    return glm::length(local - (set.GetPosition(i) + set.moveSelected)) < 1e-3f;
  }
  // The templates stand under an inactive root and are not active in the hierarchy, so only the
  // copies made for the shelf are counted.
  int SetCopies() const {
    int copies = 0;
    for (Set* set : engine::FindObjectsOfType<Set>()) {
      copies += set->gameObject().activeInHierarchy() ? 1 : 0;
    }
    return copies;
  }
  const std::string& Title() const { return stage_->title.Get()->text; }
  bool PlayOn() const { return stage_->play.Get()->interactable; }
  bool Shows(const engine::GameObject& object) const { return object.activeSelf(); }
  bool QualityShown() const { return stage_->qualityBar.Get()->gameObject().activeSelf(); }
  // The label held in complete is the one that appears on a locked set.
  bool LockedShown() const { return stage_->complete.Get()->gameObject().activeSelf(); }

  engine::ScriptedInput input_;
  engine::HeadlessDriver driver_;
  std::vector<Set*> sets_;
  engine::Camera* camera_ = nullptr;
  Game* game_ = nullptr;
  RecordingBadges* badges_ = nullptr;
  RecordingQuit* quit_ = nullptr;
  RecordingPencilStage* pencilStage_ = nullptr;
  Pencil* variant_ = nullptr;
  RecordingBox* box_ = nullptr;
  SetStage* stage_ = nullptr;
};

TEST_F(SetStageTest, IntroSlidesTheSetInAndSelectsTheStoredPencil) {
  Data::SetPencil(2);
  stage_->Initialize();
  EXPECT_FALSE(stage_->gameObject().activeSelf());
  stage_->Intro();
  EXPECT_FALSE(stage_->enabled()) << "no input while the set comes in";
  EXPECT_EQ(Shown().gameObject().name(), "Set0");
  EXPECT_EQ(stage_->setText.Get()->text, "Set0");
  // The buttons do nothing while the set is moving.
  stage_->Next();
  stage_->Back();
  stage_->Play();
  stage_->Take();
  // Each of the four calls above would leave a trace: another set, a hidden stage or a Pencil
  // stage intro.
  EXPECT_EQ(Data::set(), 0);
  EXPECT_TRUE(stage_->gameObject().activeSelf());
  EXPECT_EQ(pencilStage_->intros, 0);
  driver_.StepSeconds(1.6);

  EXPECT_TRUE(stage_->enabled());
  EXPECT_EQ(Shown().transform().position(), stage_->setPosition);
  EXPECT_EQ(Data::pencil(), 2);
  EXPECT_TRUE(IsOut(2));
  // The selected pencil is still locked, so its title is a question mark, yet it can be played.
  EXPECT_EQ(Title(), "?");
  EXPECT_TRUE(PlayOn());
  EXPECT_TRUE(QualityShown());
  EXPECT_FALSE(LockedShown());
  EXPECT_EQ(SetCopies(), 1);
}

// Back from the first set shows the last, Next from the last the first; the bar follows.
TEST_F(SetStageTest, SwipesWrapAroundAtBothEnds) {
  UnlockAll(*sets_[0]);
  UnlockAll(*sets_[1]);
  Enter();
  struct Case {
    float dx;
    int set;
  };
  // Each swipe starts from the set the previous one reached, so the order matters. A drag to the
  // right goes back: from 0 to 2, then left to 0 and 1, then right to 0 again.
  for (const Case c : {Case{8.0f, 2}, Case{-8.0f, 0}, Case{-8.0f, 1}, Case{8.0f, 0}}) {
    SCOPED_TRACE(c.dx);
    Swipe(c.dx);
    EXPECT_EQ(Data::set(), c.set);
    EXPECT_EQ(Shown().gameObject().name(), "Set" + std::to_string(c.set));
    EXPECT_NEAR(glm::length(Shown().transform().position() - stage_->setPosition), 0.0f, 1e-3f);
    // Three sets span two gaps, so set 1 puts the bar at 0.5 and set 2 at 1.
    EXPECT_NEAR(stage_->setsPorgress.Get()->value(), static_cast<float>(c.set) / 2.0f, 1e-3f);
    EXPECT_EQ(SetCopies(), 1) << "the old set is destroyed on arrival";
  }
}

TEST_F(SetStageTest, LockedSetRefusesPlayAndTaps) {
  // Pencil 3 of the first set stays locked and the second set has nothing unlocked, which makes
  // the second set a locked one.
  Unlock(*sets_[0], {0, 1, 2});
  Data::SetSet(1);
  Data::SetPencil(1);
  Enter();
  EXPECT_EQ(Title(), "LOCKED");
  EXPECT_TRUE(LockedShown());
  EXPECT_FALSE(PlayOn());
  EXPECT_FALSE(QualityShown());

  // The tap lands right on a pencil, so it is the locked set that refuses it: the stored pencil
  // stays 1 and none comes out.
  TapAt(PencilWorld(3));
  driver_.StepSeconds(0.6);
  EXPECT_EQ(Data::pencil(), 1);
  for (int i = 0; i < kPencils; ++i) {
    EXPECT_FALSE(IsOut(i)) << i;
  }
  EXPECT_EQ(Title(), "LOCKED");
}

TEST_F(SetStageTest, TapPicksTheNearestPencilAndFarTapsDeselectOrNothing) {
  Enter();
  // Pencils are 3 apart, so a tap 0.4 to the side is still nearest to pencil 3, and 5 units above
  // it still counts as a hit.
  TapAt(PencilWorld(3) + glm::vec3(0.4f, 5.0f, 0.0f));
  driver_.StepSeconds(0.6);
  EXPECT_EQ(Data::pencil(), 3);
  EXPECT_TRUE(IsOut(3));
  // Halfway between pencils 1 and 2 (3 apart): the lower index.
  TapAt((PencilWorld(1) + PencilWorld(2)) / 2.0f);
  driver_.StepSeconds(0.6);
  EXPECT_EQ(Data::pencil(), 1);

  struct Case {
    glm::vec3 offset;  // from the set's centre
    bool deselects;
  };
  // The distance at which a tap stops counting differs above and below. Above the centre, 10.5
  // deselects and 21.5 is ignored; below it, 20.5 still deselects and 25 is ignored. A tap 14.5 to
  // the side deselects too.
  for (const Case c : {Case{{0.0f, 10.5f, 0.0f}, true}, Case{{0.0f, -20.5f, 0.0f}, true},
                       Case{{14.5f, 0.0f, 0.0f}, true}, Case{{0.0f, 21.5f, 0.0f}, false},
                       Case{{0.0f, -25.0f, 0.0f}, false}}) {
    SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
    // An earlier case may have left nothing selected, so pencil 1 is selected anew. Select is
    // called on the set itself, and UpdateTitle then brings the title, button and bar into line
    // with it.
    Shown().Select(1);
    stage_->UpdateTitle();
    driver_.StepSeconds(0.6);
    TapAt(stage_->setPosition + c.offset);
    driver_.StepSeconds(0.6);
    // The play button, quality bar, title and raised pencil must change together; an ignored tap
    // leaves all four as they were.
    EXPECT_EQ(PlayOn(), !c.deselects);
    EXPECT_EQ(QualityShown(), !c.deselects);
    EXPECT_EQ(Title().empty(), c.deselects);
    EXPECT_EQ(IsOut(1), !c.deselects);
  }
}

// A release 1 to 3 units from the press is neither a tap nor a swipe; the set then glides back.
TEST_F(SetStageTest, ShortDragSelectsNothingAndTheSetReturnsSmoothly) {
  Data::SetPencil(0);
  Enter();
  // No settling time, so the offset is read on the release frame, before the set has begun to
  // glide back.
  Swipe(-2.0f, 0.0);
  EXPECT_EQ(Data::set(), 0);
  EXPECT_EQ(Data::pencil(), 0);
  const float offset = Shown().transform().position().x - stage_->setPosition.x;
  ASSERT_NEAR(offset, -2.0f, 0.05f);
  // The bar follows the drag: 2 units of the 40 between sets, of the 2 sets' span.
  EXPECT_NEAR(stage_->setsPorgress.Get()->value(), (offset / -40.0f) / 2.0f, 1e-4f);

  driver_.Step();
  // Critically damped, smooth time 0.2 s, from rest, over 1/60 s: ω = 10, x = 1/6,
  // the offset shrinks by (1 + x) / (1 + x + 0.48x² + 0.235x³) = 0.987788.
  const float after = Shown().transform().position().x - stage_->setPosition.x;
  // The ratio is compared because the offset at release is known only to within 0.05.
  EXPECT_NEAR(after / offset, 0.987788f, 1e-4f);
  // Two seconds are ten smooth times, enough for the rest of the offset to die away.
  driver_.StepSeconds(2.0);
  EXPECT_NEAR(Shown().transform().position().x, stage_->setPosition.x, 1e-3f);
}

TEST_F(SetStageTest, WhollyUnlockedSetReachedBySwipingSelectsNothing) {
  UnlockAll(*sets_[0]);
  UnlockAll(*sets_[1]);
  Enter();
  Swipe(-8.0f);
  ASSERT_EQ(Data::set(), 1);
  // With no locked pencil left to offer, the shelf looks as it does after a deselecting tap: no
  // title and no play button. The locked label stays hidden too, which tells this state from a
  // locked set.
  EXPECT_TRUE(Title().empty());
  EXPECT_FALSE(PlayOn());
  EXPECT_FALSE(QualityShown());
  EXPECT_FALSE(LockedShown());
  for (int i = 0; i < kPencils; ++i) {
    EXPECT_FALSE(IsOut(i)) << i;
  }
}

// Back from a round with the set's last locked pencil done, while the next set has nothing
// unlocked: the shelf moves on by itself and presents that set's collection badge.
TEST_F(SetStageTest, CompletedSetOpensTheNextWithItsCollectionBadge) {
  Unlock(*sets_[0], {0, 1, 2, 3});
  Data::SetPencil(2);
  Pencil& carved = MakePencil("Set0 2", nullptr);
  carved.transform().SetPosition(glm::vec3(0.0f, 60.0f, -20.0f));
  // This static reference is how a finished round hands its pencil back. Its name matches the
  // stored pencil 2 of the first set.
  BasicBehaviour::pencil = carved;
  Enter();
  // Enter covers the arrival of the first set; this second wait covers the move to the next one.
  driver_.StepSeconds(1.6);

  EXPECT_EQ(Data::set(), 1);
  EXPECT_EQ(Shown().gameObject().name(), "Set1");
  EXPECT_TRUE(stage_->unlockCollection.Get()->activeSelf());
  // The badge has the same index as the newly opened set.
  EXPECT_EQ(badges_->unlocked, (std::vector<int>{1}));
  const Pencil& showcase = *stage_->unlockedPencil.Get();
  EXPECT_EQ(showcase.badgeIndex, 1);
  EXPECT_EQ(showcase.score, 100);
  EXPECT_EQ(showcase.transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(stage_->unlockPencilGlow.Get()->isPlaying());
  EXPECT_TRUE(stage_->enabled());
  EXPECT_EQ(SetCopies(), 1);

  TapAt(PencilWorld(2));  // the panel is open: the shelf ignores it
  EXPECT_FALSE(IsOut(2));
  // Closing the panel is animated as well: the stage is disabled at once, and within 0.5 s it is
  // enabled again with the showcase shrunk to nothing.
  stage_->Take();
  EXPECT_FALSE(stage_->enabled());
  driver_.StepSeconds(0.5);
  EXPECT_TRUE(stage_->enabled());
  EXPECT_FALSE(stage_->unlockCollection.Get()->activeSelf());
  EXPECT_FALSE(stage_->unlockPencilGlow.Get()->isPlaying());
  EXPECT_EQ(showcase.transform().localScale(), glm::vec3(0.0f));
  // The selection, held back while the panel was open, now falls on the first locked pencil of the
  // new set.
  EXPECT_EQ(Data::pencil(), 0);
  EXPECT_EQ(Title(), "?");
  EXPECT_TRUE(PlayOn());
}

TEST_F(SetStageTest, CompletedSetWhoseBadgeIsOwnedSimplyOpensTheNext) {
  Unlock(*sets_[0], {0, 1, 2, 3});
  // With the badge already owned there is nothing to present, so the shelf goes straight to
  // selecting a pencil and no Take call is needed.
  badges_->collection1[1].Get()->SetUnlocked(true);
  Data::SetPencil(3);
  BasicBehaviour::pencil = MakePencil("Set0 3", nullptr);
  Enter();
  driver_.StepSeconds(1.6);

  EXPECT_EQ(Data::set(), 1);
  EXPECT_FALSE(stage_->unlockCollection.Get()->activeSelf());
  EXPECT_TRUE(badges_->unlocked.empty());
  EXPECT_EQ(Data::pencil(), 0);
  EXPECT_TRUE(IsOut(0));
  EXPECT_EQ(Title(), "?");
  EXPECT_TRUE(PlayOn());
}

// The box comes before the next set, keeps the stars above the mark, and after the box the
// shelf decides again.
TEST_F(SetStageTest, MisteryBoxComesFirstAndKeepsTheRemainder) {
  Unlock(*sets_[0], {0, 1, 2, 3});
  Data::SetMistery(13);
  box_->prize = true;
  Data::SetPencil(1);
  BasicBehaviour::pencil = MakePencil("Set0 1", nullptr);
  Enter();

  // 13 stars leave 1, which fits a mark of 12: the stars are spent when the box is offered, before
  // it is opened or lost.
  EXPECT_EQ(Data::mistery(), 1);
  EXPECT_TRUE(stage_->unlockMistery.Get()->activeSelf());
  EXPECT_FALSE(stage_->enabled());
  // The first set is complete, but the move to the next one has to wait until the box is closed.
  EXPECT_EQ(Data::set(), 0);

  stage_->LoseMistery();
  // Outlasts the box's 0.3 s animation, after which the panel closes; the longer wait below covers
  // the slide to the next set.
  driver_.StepSeconds(0.4);
  EXPECT_EQ(box_->lost, 1);
  EXPECT_FALSE(stage_->unlockMistery.Get()->activeSelf());
  driver_.StepSeconds(1.2);
  EXPECT_EQ(Data::set(), 1) << "then the completed set opens the next";
  EXPECT_EQ(badges_->unlocked, (std::vector<int>{1}));
}

TEST_F(SetStageTest, ReadyOffersNoBoxBelowTheMarkOrWithoutAPrize) {
  struct Case {
    int stars;
    bool prize;
    int max;
    bool offered;
  };
  // 11 is below the mark, and 12 without a prize is not spent. 24 against a mark of 12 must end at
  // 0, so the remainder is kept and not 24 - 12 = 12. A mark of 0 offers no box, whatever the
  // stars.
  for (const Case c : {Case{11, true, 12, false}, Case{12, false, 12, false},
                       Case{24, true, 12, true}, Case{5, true, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.stars << " of " << c.max);
    Data::SetMistery(c.stars);
    box_->prize = c.prize;
    game_->misteryMax = c.max;
    Enter();
    EXPECT_EQ(stage_->unlockMistery.Get()->activeSelf(), c.offered);
    EXPECT_EQ(Data::mistery(), c.offered ? 0 : c.stars);
    EXPECT_EQ(stage_->enabled(), !c.offered);
    // Clears the shelf and waits for its set to leave, so the next case enters an empty stage.
    stage_->ResetProgress();
    driver_.StepSeconds(1.2);
  }
}

// Back from a round: the carved pencil takes its place in the set, keeping its pose until it
// glides to its rest position, and the first locked pencil is selected.
TEST_F(SetStageTest, ReturningPencilTakesItsPlaceAndTheFirstLockedIsSelected) {
  // Pencils 0 and 2 are unlocked, so the first locked one is 1, not the stored 2.
  Unlock(*sets_[0], {0, 2});
  Data::SetPencil(2);
  Pencil& carved = MakePencil("Set0 2", nullptr);
  carved.transform().SetPosition(glm::vec3(5.0f, 60.0f, -20.0f));
  BasicBehaviour::pencil = carved;
  // An older save of the same pencil, which the shelf must not load over the fresh carving.
  Save(carved, glm::vec3(0.75f), 50);
  // Taken before the stage is entered. If the save above were loaded over the carving, this vertex
  // would no longer match at the end.
  const glm::vec3 carving = carved.parts[0].Get()->GetVertices()[0];
  // Enter is not used here, because the checks below must see the pencil before it starts to
  // glide.
  stage_->Initialize();
  stage_->Intro();

  Set& shown = Shown();
  // The carved pencil itself replaces the set's copy at index 2.
  EXPECT_EQ(shown.pencils[2].Get(), &carved);
  EXPECT_EQ(carved.transform().parent(), &shown.transform());
  EXPECT_NEAR(glm::length(carved.transform().position() - glm::vec3(5.0f, 60.0f, -20.0f)), 0.0f,
              1e-3f)
      << "the pose is kept when it joins the set";
  driver_.StepSeconds(1.6);
  EXPECT_EQ(SetCopies(), 1);
  EXPECT_EQ(Data::pencil(), 1);
  EXPECT_TRUE(IsOut(1));
  EXPECT_NEAR(glm::length(carved.transform().localPosition() - shown.GetPosition(2)), 0.0f, 1e-3f);
  EXPECT_EQ(carved.parts[0].Get()->GetVertices()[0], carving);
  // Pencil 3 is locked and has no save, so it shows the very mesh of the basic pencil.
  EXPECT_EQ(shown.pencils[3].Get()->parts[0].Get()->filter.Get()->sharedMesh(),
            shown.basicPencil.Get()->parts[0].Get()->filter.Get()->sharedMesh())
      << "the others are loaded";
}

TEST_F(SetStageTest, PlayHandsThePreparedPencilOverAndEscapeAsksToQuit) {
  Data::SetPencil(1);
  Enter();
  input_.KeyDown(NextFrame(), engine::Key::Escape);
  driver_.Step();
  EXPECT_EQ(quit_->shown, 1);

  // Both references are taken before Play, after which the set slides away. Only the chosen pencil
  // is used again.
  Set& shown = Shown();
  Pencil& chosen = *shown.pencils[1].Get();
  stage_->Play();
  EXPECT_FALSE(stage_->gameObject().activeSelf());
  EXPECT_EQ(BasicBehaviour::pencil.Get(), &chosen);
  // Play detaches the pencil from the set; as a child it would be destroyed together with it.
  EXPECT_EQ(chosen.transform().parent(), nullptr);
  EXPECT_EQ(chosen.parts[0].Get()->GetVertices(), variant_->parts[0].Get()->mesh->vertices())
      << "prepared from its colour template";
  EXPECT_EQ(pencilStage_->intros, 1);
  // The set is destroyed only once it has slid out, which is over by 1.2 s.
  driver_.StepSeconds(1.2);
  EXPECT_EQ(SetCopies(), 0);
  EXPECT_TRUE(BasicBehaviour::pencil) << "the chosen pencil left the set before it went";
}

TEST_F(SetStageTest, ResetProgressClearsTheShelf) {
  Data::SetMistery(12);
  box_->prize = true;
  Enter();
  stage_->ResetProgress();
  EXPECT_FALSE(stage_->gameObject().activeSelf());
  EXPECT_FALSE(stage_->unlockMistery.Get()->activeSelf());
  // The stage and the box panel are hidden at once, but the set is still sliding out after 0.5 s
  // and is gone by 1.2 s in total.
  driver_.StepSeconds(0.5);
  EXPECT_EQ(SetCopies(), 1);
  driver_.StepSeconds(0.7);
  EXPECT_EQ(SetCopies(), 0);
}

}  // namespace
