// Time and heap allocations of a whole frame of the assembled scene, headless, while the Finish
// stage is on: the result timeline of a perfect round (the pencil's arrival, the phase icons
// flying into the bonus, the quality bar filling with its three stars, confetti, titles and the
// badge pop), played again and again; and the stage at rest in the player's hands, a finger
// dragging the pencil round from side to side.
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/vec2.hpp>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/Set.h"
#include "progression/FinishStage.h"
#include "protection/PrivacyPolicy.h"
#include "support/FrameTimes.h"
#include "support/TemporaryStore.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The screen, and a finger that is down only while `down` is set, at `position`.
class Finger final : public engine::InputSource {
 public:
  bool down = false;
  glm::vec2 position{kWidth * 0.5f, kHeight * 0.5f};

  void Poll(int, std::vector<engine::InputEvent>& events) override {
    using Type = engine::InputEvent::Type;
    if (!sized_) {
      events.push_back(engine::InputEvent::Pointer(Type::ScreenSize, 0, position));
      events.back().width = kWidth;
      events.back().height = kHeight;
      sized_ = true;
    }
    if (down) {
      events.push_back(
          engine::InputEvent::Pointer(touching_ ? Type::TouchMove : Type::TouchDown, 0, position));
    } else if (touching_) {
      events.push_back(engine::InputEvent::Pointer(Type::TouchUp, 0, position));
    }
    touching_ = down;
  }

 private:
  bool sized_ = false;
  bool touching_ = false;
};

// The shelf's first pencil carried to the end of the lathe with a perfect score (it has no target,
// so scoring keeps the score it was given), then the controller's step into the Finish stage: on
// a preference store of the run's own, with the finger as the input source. Everything is put back
// when it goes.
struct Round {
  bench::TemporaryStore store;
  Finger finger;
  engine::HeadlessDriver driver;
  LoadedContent content;
  GameScene scene;
  Game* game = nullptr;
  FinishStage* stage = nullptr;
  Pencil* pencil = nullptr;

  Round() {
    engine::Loop::Reset();
    Data::Clear();
    engine::Input::SetSource(&finger);
    engine::Log::SetEnabled(false);
    content = ContentLoader::Load(PENCILS_SOURCE_ASSETS);
    scene = SceneAssembler::Build(content);
    game = scene.game.Get();
    stage = game->finishStage.Get();
    driver.Step(60);
    // The start-up's consent dialog would take the finger; put aside, it starts nothing further.
    game->privacyPolicy.Get()->gameObject().SetActive(false);
    Data::SetSet(0);
    Data::SetPencil(0);
    pencil = &engine::Instantiate(*game->sets()[0].Get()->pencils[0].Get());
    pencil->gameObject().SetActive(true);
    pencil->targetFilter = nullptr;
    pencil->score = 100;
    BasicBehaviour::pencil = *pencil;
    game->stage = Stage::Cut;
    game->Next();
  }
  ~Round() {
    engine::Input::SetSource(nullptr);
    BasicBehaviour::pencil = nullptr;
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }
  Round(const Round&) = delete;
  Round& operator=(const Round&) = delete;
};

// Every frame of the result timeline; when it has handed over, the stage is reset untimed and
// the intro starts again from the lathe's hand-over.
void FinishStageIntroFrame(benchmark::State& state) {
  Round round;
  bench::FrameTimes frames;
  long intros = 1;
  for (auto _ : state) {
    if (round.stage->enabled()) {
      state.PauseTiming();
      round.stage->ResetProgress();
      round.pencil->score = 100;
      round.game->stage = Stage::Cut;
      round.game->Next();
      ++intros;
      state.ResumeTiming();
    }
    frames.Time([&] { round.driver.Step(); });
  }
  frames.Report(state);
  state.counters["intros"] = static_cast<double>(intros);
}
BENCHMARK(FinishStageIntroFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The stage in the player's hands: a finger drags the pencil 200 pixels one way and back, lifts
// for a second while the turn slows down, and drags again.
void FinishStageReadyFrame(benchmark::State& state) {
  Round round;
  while (!round.stage->enabled()) {
    round.driver.Step();
  }
  round.driver.Step(60);  // the offers' pop and the stars' punches settle
  bench::FrameTimes frames;
  int frame = 0;
  for (auto _ : state) {
    const int phase = frame % 140;
    round.finger.down = phase < 80;
    const float swing = phase < 40 ? static_cast<float>(phase) : static_cast<float>(80 - phase);
    round.finger.position = {170.0f + 5.0f * swing, kHeight * 0.5f};
    ++frame;
    frames.Time([&] { round.driver.Step(); });
  }
  frames.Report(state);
}
BENCHMARK(FinishStageReadyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
