// Frames per second of the lathe drawn offscreen at the phone's 540×960 while a stroke carves
// the pencil: the shipped content assembled into its scene, the round taken from the shelf through
// the carousel to the Cut stage, then a finger pressing the cutter up into the turning pencil and
// holding it there, so every timed frame rewrites the carved parts and draws the shavings they
// throw. Each timed frame is finished by llvmpipe before the next. Needs a display (Xvfb will do).

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

#include "crafting/CutStage.h"
#include "crafting/Cutter.h"
#include "crafting/Spiral.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/PencilStage.h"
#include "support/OffscreenScene.h"

namespace {

// A finger on the cutter's plane, written into the script one frame ahead of each step.
class Finger {
 public:
  explicit Finger(engine::ScriptedInput& script) : script_(script) {}

  // Down near the bottom of the view, leaving room for the stroke up to the pencil.
  void Press() {
    touch_ = {0.0f, engine::Camera::main()->transform().position().y - 7.0f, 0.0f};
    script_.Press(Next(), Screen());
  }
  // Steers the cutter a fifth of the way to `target` (at most `speed` world units) per frame,
  // the way a player slows down as it nears; once there it holds still.
  void Steer(glm::vec3 cutter, glm::vec3 target, float speed = 0.3f) {
    glm::vec3 gap = target - cutter;
    gap.z = 0.0f;
    const float length = glm::length(gap);
    if (length > 0.005f) {
      touch_ += gap * std::min(0.2f, speed / length);
    }
    script_.Move(Next(), Screen());
  }

 private:
  static int Next() { return engine::Time::frameCount() + 1; }
  glm::vec2 Screen() const {
    const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(touch_);
    return {screen.x, screen.y};
  }

  engine::ScriptedInput& script_;
  glm::vec3 touch_{0.0f};
};

// The shavings in the scene, the hidden template among them.
int Shavings() {
  return static_cast<int>(engine::FindObjectsOfType<Spiral>().size());
}

// The round to the lathe, then the timed stroke.
void CarveOffscreen(benchmark::State& state, bench::OffscreenScene& phone) {
  engine::Runtime& runtime = phone.runtime();
  Game& game = *phone.scene().game.Get();
  const auto stepUntil = [&](const std::function<bool()>& condition) {
    for (int frame = 0; frame < 600 && !condition(); ++frame) {
      runtime.Step(1);
    }
    return condition();
  };

  runtime.Step(180);  // the set slides in and loads its pencils
  game.setStage.Get()->Play();
  runtime.Step(180);
  game.pencilStage.Get()->Select();
  CutStage& stage = *game.cutStage.Get();
  if (!stepUntil([&] { return stage.enabled() && stage.isControling; })) {
    state.SkipWithError("the lathe never took the finger");
    return;
  }
  Finger finger(phone.script());
  finger.Press();
  runtime.Step(1);
  glFinish();

  const engine::RenderStats& stats = runtime.renderer().stats();
  long drawCalls = 0;
  long uploads = 0;
  int most = 0;
  int frame = 0;
  for (auto _ : state) {
    const Cutter* cutter = stage.cutter.Get();
    if (cutter == nullptr) {
      state.SkipWithError("the phase ended while the finger was down");
      break;
    }
    finger.Steer(cutter->transform().position(), stage.targetPosition);
    runtime.Step(1);
    glFinish();  // the frame is done when llvmpipe has drawn it, not when it was queued
    drawCalls += stats.drawCalls;
    uploads += stats.meshUploads;
    if (++frame % 15 == 0) {
      state.PauseTiming();
      most = std::max(most, Shavings() - 1);
      state.ResumeTiming();
    }
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The carved parts and the growing shavings rewrite their meshes, so uploads follow the cut.
  const auto perFrame = [&](long total) {
    return static_cast<double>(total) / static_cast<double>(std::max<long>(state.iterations(), 1));
  };
  state.counters["draw_calls_per_frame"] = perFrame(drawCalls);
  state.counters["mesh_uploads_per_frame"] = perFrame(uploads);
  state.counters["most_shavings"] = most;
}

void CutStageOffscreenFrame(benchmark::State& state) {
  // The start-up signs the player in through the publisher's plugin.
  plugin::DesktopPlugin::Install({});
  bench::OffscreenScene phone(state);
  if (phone.ready()) {
    CarveOffscreen(state, phone);
  }
}
// Four seconds of game time at 60 frames per second: the stroke up, the carving and the shavings
// curling off, which is what a player sees in a phase.
BENCHMARK(CutStageOffscreenFrame)->Unit(benchmark::kMillisecond)->Iterations(240)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
