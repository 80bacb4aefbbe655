#include "CutStageFixture.h"

#include "crafting/CutLimits.h"

namespace {

constexpr int kHarbour = 1;
constexpr int kAnchor = 0;  // one turned cone

TEST_F(CutStageTest, SnapThresholdsTightenWithTheSet) {
  struct Case {
    int set;
    float threshold;
  };
  for (const Case& c : {Case{0, 0.01f}, Case{1, 0.01f}, Case{2, 0.005f}, Case{3, 0.005f},
                        Case{4, 0.0025f}, Case{9, 0.0025f}}) {
    EXPECT_FLOAT_EQ(CutStage::SnapThreshold(c.set), c.threshold) << c.set;
  }
}

// Within the snap distance the cutter glides straight onto the target at 0.25 units a second,
// whatever the finger does meanwhile.
TEST_F(CutStageTest, WithinTheSnapDistanceTheCutterGlidesAndIgnoresTheFinger) {
  Deliver(kHarbour, kAnchor);
  stage->Intro();
  ASSERT_TRUE(WaitForControl());
  const glm::vec3 target = stage->targetPosition;
  const glm::vec3 start = target + glm::vec3(0.06f, -0.05f, 0.0f);  // 0.078 away: inside 0.1
  cutter().transform().SetPosition(start);
  Press();
  const float frame = static_cast<float>(driver.frameSeconds());
  float travelled = glm::length(cutterAt() - start);
  EXPECT_NEAR(travelled, 0.25f * frame, 1e-5f);
  for (int i = 0; i < 10; ++i) {
    MoveBy(glm::vec3(0.4f, -0.3f, 0.0f));
    const glm::vec3 at = cutterAt();
    travelled += 0.25f * frame;
    EXPECT_NEAR(glm::length(at - start), travelled, 1e-4f) << i;
    const glm::vec3 along = glm::normalize(target - start);
    EXPECT_NEAR(glm::length(glm::cross(at - start, along)), 0.0f, 1e-5f) << "on the straight line";
  }
  StepUntil([&] {
    MoveBy(glm::vec3(0.0f, 0.2f, 0.0f));
    return cutterAt() == target;
  });
  EXPECT_EQ(cutterAt(), target) << "it comes to rest exactly on the target";
  Hold(5);
  EXPECT_EQ(cutterAt(), target);
  Release();
}

TEST_F(CutStageTest, DraggingStaysWithinTheDragLimits) {
  Deliver(kHarbour, kAnchor);
  stage->Intro();
  ASSERT_TRUE(WaitForControl());
  const float z = cutterAt().z;
  Press();
  MoveBy(glm::vec3(-0.2f, 0.0f, 0.0f));
  EXPECT_EQ(cutterAt().y, CutLimits::kDragMinY) << "the first drag lifts the cutter to the limit";
  for (int i = 0; i < 40; ++i) {
    MoveBy(glm::vec3(-0.3f, 0.0f, 0.0f));
  }
  EXPECT_EQ(cutterAt().x, CutLimits::kDragMinX);
  EXPECT_EQ(cutterAt().z, z);
  Release();
}

// Above the pencil's axis by more than 0.02 the pencil breaks, unless the cutter's highest point
// lies further toward +x than the first part's length less 0.5 from the pencil's origin; then the
// cutter stays up there and goes on carving.
class CutStageBreakTest : public CutStageTest {
 protected:
  // Delivers a pencil, brings the cutter up beside its target (clear of the snap) with its highest
  // point `pastLimit` beyond the breakable length, and pushes it above the axis.
  void PushAboveTheAxis(float pastLimit) {
    Pencil& played = Deliver(kHarbour, kAnchor);
    stage->Intro();
    ASSERT_TRUE(WaitForControl());
    axis = played.transform().position().y;
    const float limit = played.transform().position().x + played.parts[0].Get()->size.x - 0.5f;
    const float x = limit + pastLimit - cutter().max.x;
    ASSERT_TRUE(CutLimits::Inside(glm::vec3(x, axis, 0.0f)));
    ASSERT_GT(glm::length(glm::vec2(x, axis) - glm::vec2(stage->targetPosition)), 0.3f)
        << "the path stays clear of the snap";
    Press();
    ASSERT_TRUE(DragCutterTo(glm::vec3(x, axis - 0.3f, 0.0f)));
    ASSERT_FALSE(played.broken);
    moneyBefore = moneyPlays;
    MoveBy(glm::vec3(0.0f, 0.4f, 0.0f));
    Hold(5);
  }

  float axis = 0.0f;
  int moneyBefore = 0;
};

TEST_F(CutStageBreakTest, WithinTheBreakableLengthThePencilBreaksAndHandsOverASecondLater) {
  ASSERT_NO_FATAL_FAILURE(PushAboveTheAxis(-0.2f));
  EXPECT_TRUE(pencil().broken);
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(highlight->gameObject().activeSelf());
  EXPECT_TRUE(effect->breakSound.Get()->isPlaying());
  EXPECT_FALSE(effect->turnCarveSound.Get()->isPlaying()) << "the carving sound stops at once";
  EXPECT_EQ(moneyPlays, moneyBefore);
  Seconds(0.9);
  EXPECT_EQ(game->stage, Stage::Cut);
  Seconds(0.2);
  EXPECT_EQ(game->stage, Stage::Finish) << "the hand-over comes 1 s after the break";
}

TEST_F(CutStageBreakTest, BeyondTheBreakableLengthTheCutterStaysUpAndCarves) {
  ASSERT_NO_FATAL_FAILURE(PushAboveTheAxis(0.2f));
  Hold(10);
  EXPECT_FALSE(pencil().broken);
  EXPECT_TRUE(stage->enabled());
  EXPECT_GT(cutterAt().y, axis + CutLimits::kBreakHeight) << "it stays at that height";
  EXPECT_TRUE(effect->turnCarveSound.Get()->isPlaying()) << "and keeps carving";
}

TEST_F(CutStageBreakTest, AResetAfterABreakCancelsTheHandOver) {
  ASSERT_NO_FATAL_FAILURE(PushAboveTheAxis(-0.2f));
  ASSERT_TRUE(pencil().broken);
  stage->ResetProgress();
  Seconds(1.5);
  EXPECT_EQ(game->stage, Stage::Cut);
  EXPECT_FALSE(stage->gameObject().activeSelf());
}

}  // namespace
