#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "crafting/CutStage.h"
#include "desktop/DesktopPlugin.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/PencilStage.h"
#include "support/OffscreenSceneTest.h"

namespace {

namespace fs = std::filesystem;

// The assembled scene drawn offscreen, with a picture of each stage the round reaches written
// beside the test's temporary folder.
class GpuSceneTest : public OffscreenSceneTest {
 protected:
  void SetUp() override {
    // The start-up signs the player in through the publisher's plugin: an adult, by default.
    plugin::DesktopPlugin::Install({});
    OffscreenSceneTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    folder = fs::temp_directory_path() / ("pencils-gpu-scene-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    OffscreenSceneTest::TearDown();
    plugin::DesktopPlugin::Uninstall();
    fs::remove_all(folder);
  }

  // Steps the frames, captures the last and answers its size in bytes.
  std::uintmax_t Capture(int frames, const char* name) {
    runtime->Step(frames - 1);
    const fs::path picture = folder / name;
    runtime->CaptureNextFrame(picture.string());
    runtime->Step(1);
    EXPECT_TRUE(runtime->captured()) << name;
    return fs::exists(picture) ? fs::file_size(picture) : 0;
  }

  fs::path folder;
};

}  // namespace

TEST_F(GpuSceneTest, TheShelfAndTheLatheAreDrawn) {
  EXPECT_GT(Capture(180, "shelf.png"), 5000u);
  Game& game = *scene.game.Get();
  game.setStage.Get()->Play();
  runtime->Step(180);
  game.pencilStage.Get()->Select();
  EXPECT_GT(Capture(180, "lathe.png"), 5000u);
  EXPECT_EQ(game.stage, Stage::Cut);
}
