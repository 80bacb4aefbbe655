#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/Set.h"
#include "progression/FinishStage.h"
#include "support/HeadlessSceneTest.h"

// The shipped content assembled into the game's scene, started headless on a 540 × 960 screen,
// with a round carried up to the end of the Cut stage: the current pencil is a copy of a shelf
// pencil whose score is set by the test (a pencil without a target keeps its score when scored).
class FinishStageTest : public HeadlessSceneTest {
 protected:
  void SetUp() override {
    HeadlessSceneTest::SetUp();
    Assemble();
    game = scene.game.Get();
    stage = game->finishStage.Get();
    RunFor(0.1f);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      driver.Step();
    }
  }
  void RunFor(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  // The lathe's hand-over to the Finish stage with a pencil of set 0 scored `score`; a broken one
  // scores 0 whatever is asked.
  Pencil& Carved(int score, bool broken = false, int index = 0) {
    Data::SetSet(0);
    Data::SetPencil(index);
    const Pencil& shelved = *game->sets()[0].Get()->pencils[static_cast<std::size_t>(index)].Get();
    Pencil& current = engine::Instantiate(shelved);
    current.gameObject().SetActive(true);
    current.SetUnlocked(false);
    current.DeleteSave();
    current.targetFilter = nullptr;
    current.score = score;
    current.broken = broken;
    BasicBehaviour::pencil = current;
    return current;
  }

  // Enters the stage as the controller does after the last cutter and waits for its timeline.
  void Enter() {
    game->stage = Stage::Cut;
    game->Next();
    ASSERT_FALSE(stage->enabled()) << "locked while the timeline runs";
    RunFor(6.0f);
    ASSERT_TRUE(stage->enabled()) << "the timeline hands over to the player";
  }

  static bool Shown(const engine::Component* component) {
    return component != nullptr && component->gameObject().activeInHierarchy();
  }
  // By name, since the pencil may be gone by the time the test looks.
  static bool Saved(const std::string& pencil) {
    return std::filesystem::exists(Pencil::pencilsPath() / pencil);
  }
  static bool Unlocked(const std::string& pencil) {
    return Data::Get(Data::PencilKey(pencil), 0) == 1;
  }
  int Cutters() const { return static_cast<int>(BasicBehaviour::pencil.Get()->cutters.size()); }

  Game* game = nullptr;
  FinishStage* stage = nullptr;
};
