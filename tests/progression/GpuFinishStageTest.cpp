#include <gtest/gtest.h>

#include "crafting/CutStage.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/FinishStage.h"
#include "progression/PencilStage.h"
#include "protection/PrivacyPolicy.h"
#include "support/OffscreenSceneTest.h"

namespace {

// The assembled scene drawn offscreen through a whole round: the shelf, the colours, every cutter
// skipped on the lathe, then the repair offer's reward, which brings the pencil to its model shape
// and all three stars. The picture goes to docs/screens/.
using GpuFinishStageTest = OffscreenSceneTest;

}  // namespace

TEST_F(GpuFinishStageTest, ThreeStarsAfterARepairAreDrawn) {
  Game& game = *scene.game.Get();
  runtime->Step(180);
  // The start-up's consent dialog is not part of the picture; put aside, it starts nothing further.
  game.privacyPolicy.Get()->gameObject().SetActive(false);
  game.setStage.Get()->Play();
  runtime->Step(180);
  game.pencilStage.Get()->Select();
  runtime->Step(180);
  CutStage& lathe = *game.cutStage.Get();
  for (int tries = 0; tries < 60 && game.stage == Stage::Cut; ++tries) {
    lathe.Skip();
    runtime->Step(60);
  }
  ASSERT_EQ(game.stage, Stage::Finish);
  FinishStage& result = *game.finishStage.Get();
  runtime->Step(420);
  ASSERT_TRUE(result.enabled());
  result.Repair();
  runtime->Step(300);
  ASSERT_TRUE(result.enabled());
  ASSERT_EQ(result.thresholdIndex, 3);
  ASSERT_EQ(BasicBehaviour::pencil.Get()->score, 100);

  CaptureScreen("finish-three-stars.png");
}
