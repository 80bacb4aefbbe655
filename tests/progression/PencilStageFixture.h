/*
 * Provides the scene, the clock and the helpers shared by the pencil stage tests. SetUp loads the
 * content, wires a game and a stage by hand and runs one frame; a test then usually calls
 * TakePencil, Enter and SetRingAngle in that order and lets time pass with RunFor. Progress lives
 * in the static Data and the current pencil in a static of BasicBehaviour, so the helpers and the
 * stage see the same state without passing it around.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "content/ContentBuilder.h"
#include "content/ContentFolder.h"
#include "content/ContentReader.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/Set.h"
#include "progression/AdButton.h"
#include "progression/PencilStage.h"

// The shipped content's sets and carousel in a scene with the controller, the pencil stage's
// camera and its buttons, started for one frame (the controller's start-up initialises the
// stage). Scripted input on a 540 × 960 screen from frame 1.
class PencilStageTest : public testing::Test {
 protected:
  // Everything the stage refers to has to be in place before the carousel is built, and the game
  // must know the stage before frame 1, because its start-up initialises it.
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    engine::AnalyticsSdk::Reset();
    engine::AnalyticsSdk::Start({}, "TESTKEY");
    script.ScreenSize(1, 540, 960);
    // Input is given the address of a member, so the script belongs to this fixture and can be
    // extended by a test while it runs.
    engine::Input::SetSource(&script);

    content = ContentReader::ReadFolder(AssetsFolder() / "content");
    // Tests index the sets directly and count on 15 variants, 5 for each of the 3 sets. A failure
    // here ends SetUp and keeps the test body from running.
    ASSERT_EQ(content.sets.size(), 3u);
    templates = ContentBuilder::Build(content);

    engine::Scene& scene = engine::Scene::current();
    engine::GameObject& cameraObject = scene.CreateGameObject("Camera");
    cameraObject.SetTag("MainCamera");
    const CameraFraming& framing = content.scene.framings[1];
    cameraObject.transform().SetPosition(framing.position);
    cameraObject.transform().SetEulerAngles(framing.angles);
    cameraObject.AddComponent<engine::Camera>().fieldOfView = framing.fieldOfView;

    engine::GameObject& labels = scene.CreateGameObject("Labels");
    // Only the parent is switched off; the template label below it keeps its own active flag.
    labels.SetActive(false);
    engine::GameObject& cost = scene.CreateGameObject("Cost");
    cost.transform().SetParent(&labels.transform(), false);
    cost.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -1.5f));

    game = &scene.CreateGameObject("Game").AddComponent<Game>();
    for (const SetTemplate& set : templates.sets) {
      game->sets1.push_back(set.set);
    }
    engine::GameObject& hud = scene.CreateGameObject("Hud");
    game->moneyText = Child(hud, "Money").AddComponent<engine::Text>();
    game->addMoneyText = Child(hud, "Add Money").AddComponent<engine::Text>();

    engine::GameObject& stageObject = scene.CreateGameObject("Pencil Stage");
    stage = &stageObject.AddComponent<PencilStage>();
    stage->pencilsParent = scene.CreateGameObject("Pencils").transform();
    stage->costPrefab = cost.AddComponent<engine::WorldText>();
    stage->unlockButton = Child(stageObject, "Unlock").AddComponent<engine::Button>();
    stage->moneyButton = Child(stageObject, "Get Money").AddComponent<AdButton>();
    stage->moneyText = Child(stageObject, "Get Money Text").AddComponent<engine::Text>();
    // Called after the parent and the label template are assigned, since the blanks are hung under
    // the one and their labels are made from the other.
    ContentBuilder::CreateColors(content, templates, *stage);
    game->pencilStage = *stage;
    RunTo(1);
  }
  void TearDown() override { engine::Loop::Reset(); }

  static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& object = engine::Scene::current().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    return object;
  }

  // Steps until the given frame has run.
  void RunTo(int frame) {
    while (frameCount < frame) {
      driver.Step();
      ++frameCount;
    }
  }
  // Takes 60 frames per second and rounds up, so at least the given time passes: 3.5 s is 210
  // frames and 0.02 s is 2.
  void RunFor(float seconds) { RunTo(frameCount + static_cast<int>(std::ceil(seconds * 60.0f))); }

  // The shelf's hand-over: a copy of the set's pencil becomes the current pencil, unturned.
  Pencil& TakePencil(int set, int index) {
    // The choice is stored as well as the copy made, because the stage can look up the set and the
    // place in it from Data. The index must exist in the set's pencils, as nothing here checks it.
    Data::SetSet(set);
    Data::SetPencil(index);
    const Pencil& shelved = *templates.sets[static_cast<std::size_t>(set)]
                                 .pencils[static_cast<std::size_t>(index)]
                                 .Get();
    Pencil& current = engine::Instantiate(shelved);
    current.transform().SetPosition(glm::vec3(0.0f, 40.0f, -35.0f));
    current.gameObject().SetActive(true);
    // The static is what makes the copy current; the returned reference is there for tests that
    // change its shape or its finished state.
    BasicBehaviour::pencil = current;
    return current;
  }

  // Enters the stage from the shelf and waits until it accepts input.
  void Enter(bool retry = false) {
    // Needs a current pencil from TakePencil. The 3.5 s outlast the intro even when it rolls the
    // ring on, and the assertion catches an intro that never hands over control.
    game->stage = Stage::Pencil;
    stage->Intro(retry);
    RunFor(3.5f);
    ASSERT_TRUE(stage->enabled());
  }

  float RingAngle() const { return stage->pencilsParent.Get()->localEulerAngles().y; }
  // Places the ring without a drag. At 24 × k degrees variant k is under the pointer, but the
  // stored shape follows only when the stage has run another frame.
  void SetRingAngle(float y) const {
    stage->pencilsParent.Get()->SetLocalEulerAngles(glm::vec3(0.0f, y, 0.0f));
  }
  Pencil& Blank(int shape) const { return *stage->pencils[static_cast<std::size_t>(shape)].Get(); }
  // Treats a missing component as not shown. It looks at the object's own flag, so a button can
  // count as shown while its parent is hidden.
  static bool Shown(const engine::Component* component) {
    return component != nullptr && component->gameObject().activeSelf();
  }
  // Looks for the exact name among the recorded events, whenever in the test they were sent.
  bool Reported(const std::string& name) const {
    for (const auto& event : engine::AnalyticsSdk::events()) {
      if (event.name == name) {
        return true;
      }
    }
    return false;
  }

  engine::ScriptedInput script;
  engine::HeadlessDriver driver;
  // Counts the frames run through RunTo. Stepping the driver directly would leave it behind and
  // shift later waits.
  int frameCount = 0;
  Content content;
  ContentTemplates templates;
  Game* game = nullptr;
  PencilStage* stage = nullptr;
};
