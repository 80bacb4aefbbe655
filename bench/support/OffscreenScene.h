#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "support/TemporaryStore.h"

namespace bench {

// The shipped content assembled into the game's scene and drawn offscreen at the phone's
// 540×960, from a fresh loop and fresh saved data in a preference store of the run's own, with
// scripted input on that screen (the offscreen target has no window to report its size). Where
// no display or GL context exists the benchmark is skipped with an error and nothing is built.
// Everything is put back when it goes.
class OffscreenScene {
 public:
  explicit OffscreenScene(benchmark::State& state);
  ~OffscreenScene();
  OffscreenScene(const OffscreenScene&) = delete;
  OffscreenScene& operator=(const OffscreenScene&) = delete;

  // False where the benchmark was skipped.
  bool ready() const { return !runtime_->headless(); }
  engine::Runtime& runtime() { return *runtime_; }
  engine::ScriptedInput& script() { return script_; }
  const GameScene& scene() const { return scene_; }

 private:
  TemporaryStore store_;
  engine::ScriptedInput script_;
  std::unique_ptr<engine::Runtime> runtime_;
  LoadedContent content_;
  GameScene scene_;
};

}  // namespace bench
