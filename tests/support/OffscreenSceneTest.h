#pragma once

#include <string_view>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "support/OffscreenTest.h"

// The shipped content assembled into the game's scene, drawn offscreen at the phone's 540 × 960
// with scripted input on that screen from frame 1.
class OffscreenSceneTest : public OffscreenTest {
 protected:
  void SetUp() override;

  // Draws the next frame into docs/screens/<file>, where the pictures of the game's screens are
  // kept, and expects a picture with something on it.
  void CaptureScreen(std::string_view file);

  LoadedContent content;
  GameScene scene;
};
