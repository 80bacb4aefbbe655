/*
 * Sets up the engine's global loop, saved data and input source for one benchmark, builds the
 * scene over them, and resets the loop and input on the way out.
 */
#include "support/OffscreenScene.h"

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "game/Data.h"

namespace bench {

OffscreenScene::OffscreenScene(benchmark::State& state) {
  engine::Loop::Reset();
  Data::Clear();
  runtime_ = std::make_unique<engine::Runtime>(engine::Runtime::Options{
      .mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960});
  if (runtime_->headless()) {
    state.SkipWithError("no display or GL context");
    return;
  }
  script_.ScreenSize(1, 540, 960);
  engine::Input::SetSource(&script_);
  content_ = ContentLoader::Load(PENCILS_SOURCE_ASSETS);
  scene_ = SceneAssembler::Build(content_);
}

OffscreenScene::~OffscreenScene() {
  // The source is a pointer to the member script_, so it is withdrawn before that member is
  // destroyed.
  engine::Input::SetSource(nullptr);
  runtime_.reset();
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
}

}  // namespace bench
