#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "crafting/CutStage.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/PixelBuffer.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/PencilStage.h"

namespace {

namespace fs = std::filesystem;

// The assembled scene drawn offscreen at the phone's 540 × 960, with a picture of each stage the
// round reaches written beside the test's temporary folder.
class GpuSceneTest : public testing::Test {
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
    // The offscreen target has no window to report its size; the screen is the phone's.
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
    // The start-up signs the player in through the publisher's plugin: an adult, by default.
    plugin::DesktopPlugin::Install({});
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
    folder = fs::temp_directory_path() / ("pencils-gpu-scene-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    engine::Input::SetSource(nullptr);
    runtime.reset();
    plugin::DesktopPlugin::Uninstall();
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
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

  engine::ScriptedInput script;
  std::unique_ptr<engine::Runtime> runtime;
  LoadedContent content;
  GameScene scene;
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
