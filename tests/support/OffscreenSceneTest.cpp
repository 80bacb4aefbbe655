/*
 * Assembles the game's scene on an offscreen runtime and saves pictures of its frames.
 */
#include "support/OffscreenSceneTest.h"

#include <filesystem>

#include "content/ContentFolder.h"
#include "engine/input/Input.h"

void OffscreenSceneTest::SetUp() {
  StartRuntime({.mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960});
  // StartRuntime may have skipped the test, leaving nothing to draw with.
  if (IsSkipped()) {
    return;
  }
  script.ScreenSize(1, 540, 960);
  engine::Input::SetSource(&script);
  content = ContentLoader::Load(AssetsFolder());
  scene = SceneAssembler::Build(content);
}

void OffscreenSceneTest::CaptureScreen(std::string_view file) {
  namespace fs = std::filesystem;
  fs::create_directories(ScreensFolder());
  const fs::path picture = ScreensFolder() / file;
  runtime->CaptureNextFrame(picture.string());
  runtime->Step(1);
  EXPECT_TRUE(runtime->captured());
  // A missing picture counts as 0 bytes, so it fails this check instead of making file_size throw.
  EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0u, 5000u);
}
