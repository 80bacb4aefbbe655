#include "CutStageFixture.h"

#include <cmath>

#include "engine/anim/Tweens.h"

namespace {

// The Harbour set's Lighthouse: a turned step, a four-sided neck and a turned point.
constexpr int kHarbour = 1;
constexpr int kLighthouse = 6;
constexpr int kBuoy = 1;  // a flat side, then a cone

TEST_F(CutStageTest, EveryPhaseCarvedByHandReachesTheFinishHandOver) {
  Pencil& played = Deliver(kHarbour, kLighthouse);
  ASSERT_EQ(played.cutters.size(), 3u);
  stage->Intro();
  EXPECT_TRUE(stage->gameObject().activeSelf());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(stage->phases[std::size_t(i)].Get()->gameObject().activeSelf(), i < 3) << i;
    EXPECT_FALSE(MarkOn(i));
  }

  for (int phase = 0; phase < 3; ++phase) {
    SCOPED_TRACE(phase);
    ASSERT_TRUE(WaitForControl());
    EXPECT_EQ(stage->index, phase);
    EXPECT_NEAR(glm::length(played.transform().position() - stage->pencilTarget()), 0.0f, 1e-4f);
    CarvePhase();
    EXPECT_TRUE(MarkOn(phase));
    ASSERT_TRUE(StepUntil([&] { return stage->index > phase; }));
  }

  EXPECT_EQ(game->stage, Stage::Finish);
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(highlight->gameObject().activeSelf());
  EXPECT_EQ(moneyPlays, 3) << "one money sound per phase";
  EXPECT_FALSE(played.broken);
  Seconds(0.6);
  EXPECT_FALSE(stage->gameObject().activeSelf()) << "the stage hides 0.5 s after the hand-over";
  Seconds(0.6);
  EXPECT_TRUE(engine::FindObjectsOfType<Cutter>().empty())
      << "every played cutter slid away and was destroyed";

  played.transform().SetRotation(glm::identity<glm::quat>());
  played.ComputeScore();
  EXPECT_EQ(played.score, 100) << "each phase carved to its target makes the target pencil";
}

// The first phase has mostly been carved already (here by the template cutter's instant cut), so
// the area is below nextArea (raised to 0.5 for this pencil) the moment the cutter arrives: with
// the finger up the phase completes at once, without the face-change animation of its flat-face
// mode, and the next cutter comes.
TEST_F(CutStageTest, APhaseAlreadyCarvedOnArrivalCompletesAtOnce) {
  Pencil& played = Deliver(kHarbour, kBuoy);
  ASSERT_NE(played.cutters[0].Get()->mode, CutterMode::Turn);
  for (const auto& part : played.parts) {
    part.Get()->Cut(*played.cutters[0].Get());
    part.Get()->UpdateMesh(true);
  }
  stage->nextArea = 0.5f;
  stage->Intro();
  const Cutter* first = stage->cutter.Get();
  ASSERT_TRUE(StepUntil([&] { return stage->index == 1; }));
  EXPECT_TRUE(MarkOn(0));
  EXPECT_FALSE(MarkOn(1));
  EXPECT_EQ(moneyPlays, 1);
  EXPECT_NE(stage->cutter.Get(), first) << "the next phase's cutter is on its way";
  EXPECT_FALSE(stage->enabled());
  EXPECT_NEAR(played.transform().position().y, stage->pencilTarget().y, 1e-4f)
      << "no face change lifted the pencil";
  ASSERT_TRUE(WaitForControl());
  EXPECT_GT(highlight->area, stage->nextArea);
  Step(10);
  EXPECT_EQ(stage->index, 1) << "the uncarved cone waits for the player";
}

// After the area drops the phase waits for the finger to come up; the check passes again each
// frame, but the money sound plays once.
TEST_F(CutStageTest, HoldingTheFingerKeepsTheDonePhaseOpenAndPaysOnce) {
  Deliver(kHarbour, kLighthouse);
  stage->Intro();
  ASSERT_TRUE(WaitForControl());
  Press();
  ASSERT_TRUE(DragCutterTo(stage->targetPosition, 0.09f));
  ASSERT_TRUE(StepUntil([this] {
    Hold(1);
    return MarkOn(0);
  }));
  Hold(120);
  EXPECT_EQ(stage->index, 0);
  EXPECT_TRUE(stage->isControling);
  EXPECT_EQ(moneyPlays, 1);
  Release();
  EXPECT_EQ(stage->index, 1);
  EXPECT_FALSE(stage->enabled());
  EXPECT_EQ(moneyPlays, 1);
}

// maxSides 2 on a four-sided cutter: one face change, lifting the pencil by 1 and turning it in
// two 45° halves, before the next phase.
TEST_F(CutStageTest, TwoSidesOfAFourSidedCutterTakeOneQuarterTurn) {
  Pencil& played = Deliver(kHarbour, kLighthouse);
  Cutter& neck = *played.cutters[1].Get();
  ASSERT_EQ(neck.mode, CutterMode::FourSide);
  neck.maxSides = 2;
  stage->Intro();
  ASSERT_TRUE(WaitForControl());
  stage->Skip();
  ASSERT_TRUE(WaitForControl());
  ASSERT_EQ(stage->index, 1);
  Press();
  ASSERT_TRUE(DragCutterTo(stage->targetPosition, 0.09f));
  ASSERT_TRUE(StepUntil([this] {
    Hold(1);
    return highlight->area < stage->nextArea;
  }));
  const glm::quat before = played.transform().rotation();
  const float rest = stage->pencilTarget().y;
  Release();
  EXPECT_FALSE(stage->isControling);
  EXPECT_TRUE(stage->enabled()) << "carving goes on during the face change";

  int lifts = 0;
  float highest = rest;
  bool lifted = false;
  while (stage->index == 1 && engine::Time::frameCount() < 2000) {
    Step();
    const float y = played.transform().position().y;
    highest = std::max(highest, y);
    if (!lifted && y > rest + 1e-3f) {
      ++lifts;
    }
    lifted = y > rest + 1e-3f;
  }
  EXPECT_EQ(stage->index, 2);
  EXPECT_EQ(lifts, 1);
  EXPECT_NEAR(highest, rest + 1.0f, 0.05f);
  const glm::quat turned = glm::inverse(before) * played.transform().rotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.0f, 0.5f);
  EXPECT_NEAR(std::abs(glm::axis(turned).x), 1.0f, 1e-3f) << "about the pencil's own axis";
}

TEST_F(CutStageTest, SkipMarksThePhaseAndBringsTheNextCutterOnlyWhileEnabled) {
  Deliver(kHarbour, kLighthouse);
  stage->Intro();
  stage->Skip();
  EXPECT_EQ(stage->index, 0) << "ignored while the cutter is arriving";
  EXPECT_FALSE(MarkOn(0));

  ASSERT_TRUE(WaitForControl());
  const Cutter* first = stage->cutter.Get();
  stage->Skip();
  EXPECT_TRUE(MarkOn(0));
  EXPECT_EQ(stage->index, 1);
  EXPECT_NE(stage->cutter.Get(), first);
  EXPECT_FALSE(stage->enabled());
  EXPECT_TRUE(effect->moneySound.Get()->isPlaying());
  EXPECT_TRUE(effect->clickSound.Get()->isPlaying());

  ASSERT_TRUE(WaitForControl());
  stage->Skip();
  ASSERT_TRUE(WaitForControl());
  stage->Skip();
  EXPECT_EQ(game->stage, Stage::Finish) << "skipping the last phase hands over";
}

// A finished phase flashes the wave 5 units in front of the camera on the way to the target,
// growing from 1 to 10 and fading from 0.75 to nothing in 0.5 s.
TEST_F(CutStageTest, FinishingAPhaseFlashesTheWaveTowardTheTarget) {
  Deliver(kHarbour, kLighthouse);
  stage->Intro();
  EXPECT_FALSE(stage->wave.Get()->gameObject().activeSelf());
  ASSERT_TRUE(WaitForControl());
  stage->Skip();
  const engine::Image& wave = *stage->wave.Get();
  const glm::vec3 eye = camera->transform().position();
  EXPECT_TRUE(wave.gameObject().activeSelf());
  const glm::vec3 at = wave.transform().position();
  EXPECT_NEAR(glm::length(at - eye), 5.0f, 1e-4f);
  EXPECT_NEAR(glm::length(glm::cross(at - eye, stage->targetPosition - eye)), 0.0f, 1e-3f)
      << "on the line from the target to the camera";
  EXPECT_GT(glm::dot(at - eye, stage->targetPosition - eye), 0.0f);
  EXPECT_EQ(wave.transform().localScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(wave.color.w, 0.75f);
  Seconds(0.55);
  EXPECT_NEAR(wave.transform().localScale().x, 10.0f, 1e-4f);
  EXPECT_NEAR(wave.color.w, 0.0f, 1e-4f);
}

// In the tutorial the pencil is held 1.5 units further toward -x and the finger shows the stroke
// until the player drags.
TEST_F(CutStageTest, TheTutorialHoldsThePencilFurtherLeftAndShowsTheFinger) {
  struct Case {
    int set;
    float shift;
    bool finger;
  };
  for (const Case& c : {Case{0, 1.5f, true}, Case{1, 0.0f, false}}) {
    SCOPED_TRACE(c.set);
    Data::SetSet(c.set);
    Pencil& played = Deliver(c.set, 0);
    stage->Initialize();
    EXPECT_NEAR(highlight->transform().position().x, content.scene.pencilPosition.x - c.shift,
                1e-5f);
    stage->Intro();
    ASSERT_TRUE(WaitForControl());
    EXPECT_NEAR(played.transform().position().x, content.scene.pencilPosition.x - c.shift, 1e-4f);
    const glm::vec3 template_ = played.cutters[0].Get()->transform().position();
    EXPECT_NEAR(stage->targetPosition.x, template_.x, 1e-5f);
    engine::RectTransform& finger = *stage->finger.Get();
    EXPECT_EQ(finger.gameObject().activeSelf(), c.finger);
    if (c.finger) {
      EXPECT_EQ(finger.transform().localPosition(), stage->fingerPosition);
      Seconds(0.8);
      EXPECT_NEAR(finger.transform().localScale().x, 1.0f, 1e-4f);
      EXPECT_GT(finger.transform().localPosition().y, stage->fingerPosition.y + 50.0f);
      EXPECT_TRUE(
          finger.transform().GetChild(0).gameObject().GetComponent<engine::Trail>()->emitting);
      Press();
      MoveBy(glm::vec3(0.0f, 0.1f, 0.0f));
      EXPECT_FALSE(finger.gameObject().activeSelf()) << "dragging hides the hint";
      EXPECT_EQ(finger.transform().localPosition(), stage->fingerPosition);
      Release();
    }
    stage->ResetProgress();
    engine::Destroy(played.gameObject());
    Seconds(1.2);
  }
}

// The hint is put away mid-stroke both by a reset and by the player's drag; either way the next
// round's hint starts from the finger's resting place.
TEST_F(CutStageTest, AResetDuringTheTutorialPutsTheFingerAway) {
  Data::SetSet(0);
  Deliver(0, 0);
  stage->Initialize();
  const glm::vec3 rest = stage->fingerPosition;
  stage->Intro();
  ASSERT_TRUE(WaitForControl());
  Seconds(0.6);
  engine::RectTransform& finger = *stage->finger.Get();
  ASSERT_TRUE(finger.gameObject().activeSelf());
  ASSERT_NE(finger.transform().localPosition(), rest);
  stage->ResetProgress();
  EXPECT_FALSE(finger.gameObject().activeSelf());
  Seconds(1.0);
  EXPECT_FALSE(finger.gameObject().activeSelf());
  stage->Initialize();
  EXPECT_EQ(stage->fingerPosition, rest) << "the next round's hint starts where it should";
}

// Back to the shelf: the round is abandoned, the pencil and the cutter slide off to +x and are
// destroyed, and the controller shows the shelf.
TEST_F(CutStageTest, SetLeavesForTheShelfOnlyWhileEnabled) {
  Pencil& played = Deliver(kHarbour, kLighthouse);
  stage->Intro();
  stage->Set();
  EXPECT_EQ(BasicBehaviour::pencil.Get(), &played) << "ignored while the cutter is arriving";

  ASSERT_TRUE(WaitForControl());
  const engine::Ref<engine::GameObject> pencilObject = played.gameObject();
  const engine::Ref<engine::GameObject> cutterObject = cutter().gameObject();
  stage->Set();
  EXPECT_TRUE(effect->clickSound.Get()->isPlaying());
  EXPECT_EQ(game->stage, Stage::Set);
  EXPECT_EQ(BasicBehaviour::pencil.Get(), nullptr);
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(stage->gameObject().activeSelf());
  EXPECT_FALSE(highlight->gameObject().activeSelf());
  EXPECT_FALSE(stage->seq.IsActive()) << "the pencil stops turning";

  Seconds(0.5);
  const float pencilX = pencilObject.Get()->transform().position().x;
  EXPECT_GT(pencilX, stage->pencilTarget().x + 5.0f);
  EXPECT_LT(pencilX, stage->pencilTarget().x + 40.0f);
  EXPECT_GT(cutterObject.Get()->transform().position().x, stage->cutterPosition.x + 5.0f);
  Seconds(0.6);
  EXPECT_FALSE(pencilObject.IsAlive());
  EXPECT_FALSE(cutterObject.IsAlive());
}

}  // namespace
