#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/ContentBuilder.h"
#include "content/ContentFolder.h"
#include "content/ContentReader.h"
#include "crafting/Craftable.h"
#include "crafting/CutStage.h"
#include "crafting/Cutter.h"
#include "crafting/Effect.h"
#include "crafting/EffectClips.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "crafting/ShavingTemplate.h"
#include "crafting/Spiral.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Trail.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/Data.h"
#include "game/Game.h"

// The lathe as the game holds it, headless: the shipped content's templates, the camera at the
// cut framing, a game controller that is only asked for touch points and hand-overs, the effects
// with their sounds, the highlight, and the stage with four phase
// marks, the wave and the tutorial finger. The player's finger is a scripted touch that the
// helpers steer in world units on the cutter's plane.
class CutStageTest : public testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    Data::SetSound(true);
    Data::SetVibro(true);
    Data::SetSet(1);
    engine::Input::SetSource(&script);
    script.ScreenSize(1, kWidth, kHeight);

    content = ContentReader::ReadFolder(AssetsFolder() / "content");
    templates = ContentBuilder::Build(content);

    auto& eye = engine::Scene::current().CreateGameObject("Camera");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    const CameraFraming& cut = content.scene.framings[2];
    eye.transform().SetPosition(cut.position);
    eye.transform().SetRotation(engine::Euler(cut.angles));
    camera->fieldOfView = cut.fieldOfView;
    camera->SetPixelSize(glm::vec2(kWidth, kHeight));

    // Its own start-up would bring up the panels and stages this scene does not have.
    game = &engine::Scene::current().CreateGameObject("Game").AddComponent<Game>();
    game->SetEnabled(false);
    game->spiralPrefab = ShavingTemplate::Build();
    game->stage = Stage::Cut;

    MakeEffect();
    auto& band = engine::Scene::current().CreateGameObject("Highlight");
    highlight = &band.AddComponent<Highlight>();
    highlight->filter = band.AddComponent<engine::MeshFilter>();
    highlight->rend = band.AddComponent<engine::MeshRenderer>();
    highlight->rend.Get()->SetSharedMaterial(
        std::make_shared<engine::Material>("Unlit/Transparent"));

    MakeStage();
    game->cutStage = *stage;
    Step();
    stage->Initialize();
  }

  void TearDown() override {
    engine::Input::SetSource(nullptr);
    BasicBehaviour::pencil = nullptr;
    engine::Loop::Reset();
  }

  void MakeEffect() {
    auto& object = engine::Scene::current().CreateGameObject("Effect");
    effect = &object.AddComponent<Effect>();
    effect->colorDust = Particles("Color dust");
    effect->woodDust = Particles("Wood dust");
    effect->rodDust = Particles("Rod dust");
    effect->puff = Particles("Puff");
    effect->clickSound = Sound("click", false);
    effect->moneySound = Sound("money", false);
    effect->breakSound = Sound("break", false);
    effect->turnCarveSound = Sound("turn", true);
    effect->sideCarveSound = Sound("flat", true);
  }

  void MakeStage() {
    auto& object = engine::Scene::current().CreateGameObject("Cut Stage");
    stage = &object.AddComponent<CutStage>();
    const SceneValues& values = content.scene;
    stage->rotate = values.rotate;
    stage->switchTime = values.switchTime;
    stage->cutterPosition = values.cutterPosition;
    stage->pencilPosition = values.pencilPosition;
    stage->nextArea = values.nextArea;
    for (int i = 0; i < 4; ++i) {
      auto& mark = engine::Scene::current().CreateGameObject("Phase");
      mark.AddComponent<engine::RectTransform>();
      stage->phases.emplace_back(mark.AddComponent<engine::Toggle>());
    }
    auto& flash = engine::Scene::current().CreateGameObject("Wave");
    stage->wave = flash.AddComponent<engine::Image>();
    auto& hand = engine::Scene::current().CreateGameObject("Finger");
    stage->finger = hand.AddComponent<engine::RectTransform>();
    hand.transform().SetLocalPosition(glm::vec3(100.0f, -400.0f, 0.0f));
    auto& tip = engine::Scene::current().CreateGameObject("Finger trail");
    tip.transform().SetParent(&hand.transform(), false);
    tip.AddComponent<engine::Trail>();
  }

  static engine::Ref<engine::ParticleSystem> Particles(const char* name) {
    auto& system =
        engine::Scene::current().CreateGameObject(name).AddComponent<engine::ParticleSystem>();
    system.main.playOnAwake = false;
    system.emission.rateOverTime = 0.0f;
    system.SetMaxParticles(64);
    system.Stop();
    return system;
  }

  static engine::Ref<engine::AudioSource> Sound(const char* clip, bool loop) {
    auto& source =
        engine::Scene::current().CreateGameObject(clip).AddComponent<engine::AudioSource>();
    source.clip = EffectClips::Get(clip);
    source.SetLoop(loop);
    return source;
  }

  // A copy of a shelf pencil, prepared from its set's blank as the Set stage hands it over.
  Pencil& Deliver(int set, int index) {
    const SetTemplate& shelf = templates.sets[static_cast<std::size_t>(set)];
    Pencil& played = engine::Instantiate(*shelf.pencils[static_cast<std::size_t>(index)].Get());
    played.transform().SetParent(nullptr, false);
    played.Prepare(*shelf.basicPencil.Get(), true);
    BasicBehaviour::pencil = played;
    return played;
  }

  Pencil& pencil() const { return *BasicBehaviour::pencil.Get(); }
  Cutter& cutter() const { return *stage->cutter.Get(); }
  glm::vec3 cutterAt() const { return cutter().transform().position(); }
  int next() const { return engine::Time::frameCount() + 1; }

  // Steps until the condition holds; false when it did not within the frames.
  bool StepUntil(const std::function<bool()>& condition, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (condition()) {
        return true;
      }
      Step();
    }
    return condition();
  }
  bool WaitForControl() {
    return StepUntil([this] { return stage->enabled() && stage->isControling; });
  }

  glm::vec2 Screen(glm::vec3 world) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  // The finger goes down on the cutter's plane near the bottom of the view, leaving room above for
  // the stroke up to the pencil.
  void Press() {
    touch = glm::vec3(0.0f, camera->transform().position().y - 7.0f, 0.0f);
    script.Press(next(), Screen(touch));
    Step();
  }
  // The held finger moves by `by` (world units on the cutter's plane) in the next frame.
  void MoveBy(glm::vec3 by) {
    touch += by;
    script.Move(next(), Screen(touch));
    Step();
  }
  void Hold(int frames) {
    for (int i = 0; i < frames; ++i) {
      MoveBy(glm::vec3(0.0f));
    }
  }
  void Release() {
    script.Release(next(), Screen(touch));
    Step();
  }
  // Steers the held finger so that the cutter goes to `to`, slowing down as it nears it the way a
  // player does (a fifth of the way each frame, at most `speed`), so that the smoothed touch does
  // not carry it past. Returns whether it got there within the frames. Shortfalls from the drag
  // limits are taken up by reading where the cutter actually is each frame.
  bool DragCutterTo(glm::vec3 to, float tolerance = 0.005f, int frames = 400, float speed = 0.3f) {
    for (int i = 0; i < frames; ++i) {
      if (stage->cutter.Get() == nullptr) {
        return false;
      }
      glm::vec3 gap = to - cutterAt();
      gap.z = 0.0f;
      if (glm::length(gap) <= tolerance) {
        return true;
      }
      const float length = glm::length(gap);
      MoveBy(gap * std::min(0.2f, speed / length));
    }
    return false;
  }
  // A whole phase as a player makes it: finger down, the cutter to its target, held until the
  // highlighted area is below nextArea, let go.
  void CarvePhase() {
    ASSERT_TRUE(WaitForControl());
    Press();
    ASSERT_TRUE(DragCutterTo(stage->targetPosition, 0.09f));
    ASSERT_TRUE(StepUntil([this] {
      Hold(1);
      return highlight->area < stage->nextArea;
    }));
    Hold(30);
    Release();
  }

  // One frame, then the sounds' playback clocks by the same time, so that a sound started again
  // while it plays shows as its clock going back.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      const engine::AudioSource& money = *effect->moneySound.Get();
      if (money.isPlaying() && (!moneyWasPlaying_ || money.time() < moneyTime_)) {
        ++moneyPlays;
      }
      engine::AudioSource::AdvanceAll(static_cast<float>(driver.frameSeconds()));
      moneyWasPlaying_ = money.isPlaying();
      moneyTime_ = money.time();
    }
  }
  void Seconds(double seconds) {
    Step(static_cast<int>(std::ceil(seconds / driver.frameSeconds())));
  }
  bool MarkOn(int i) const { return stage->phases[static_cast<std::size_t>(i)].Get()->isOn(); }

  engine::HeadlessDriver driver;
  engine::ScriptedInput script;
  Content content;
  ContentTemplates templates;
  engine::Camera* camera = nullptr;
  Game* game = nullptr;
  Effect* effect = nullptr;
  Highlight* highlight = nullptr;
  CutStage* stage = nullptr;
  glm::vec3 touch{0.0f};
  int moneyPlays = 0;  // times the money sound started

 private:
  bool moneyWasPlaying_ = false;
  float moneyTime_ = 0.0f;
};
