#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "crafting/CutStage.h"
#include "crafting/Pencil.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/FinishStage.h"
#include "progression/PencilStage.h"
#include "protection/PrivacyPolicy.h"

namespace {

namespace fs = std::filesystem;

// The assembled scene drawn offscreen at the phone's 540 × 960 through a whole round: the shelf,
// the colours, every cutter skipped on the lathe, then the repair offer's reward, which brings the
// pencil to its model shape and all three stars. The picture goes to docs/screens/.
class GpuFinishStageTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display";
    }
    engine::Loop::Reset();
    Data::Clear();
    runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{
        .mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960});
    if (runtime->headless()) {
      GTEST_SKIP() << "no GL context";
    }
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
  }
  void TearDown() override {
    engine::Input::SetSource(nullptr);
    runtime.reset();
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }

  engine::ScriptedInput script;
  std::unique_ptr<engine::Runtime> runtime;
  LoadedContent content;
  GameScene scene;
};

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

  const fs::path folder = fs::path(PENCILS_SOURCE_ASSETS).parent_path() / "docs" / "screens";
  fs::create_directories(folder);
  const fs::path picture = folder / "finish-three-stars.png";
  runtime->CaptureNextFrame(picture.string());
  runtime->Step(1);
  EXPECT_TRUE(runtime->captured());
  EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0u, 5000u);
}
