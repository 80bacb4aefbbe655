#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include <glm/vec2.hpp>

#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"

// The shipped content assembled into the game's scene and run headless on the phone's 540 × 960,
// played by scripted taps as a player plays it. Each test starts from an empty loop and fresh
// saved data, prepares what the start-up is to find, then assembles the scene.
class HeadlessSceneTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the scene with scripted input on the phone's screen from frame 1; no frame runs yet.
  void Assemble();

  // A finger down and up at the point over the next two frames, then one more frame.
  void Tap(glm::vec2 point);
  // The same at the middle of a UI element.
  void Tap(const engine::Component& element);
  void Tap(const engine::GameObject& element);

  // The scene's UI element of that name, shown or not; a failure where there is none.
  engine::GameObject& Element(std::string_view name) const;
  // The button of that name anywhere in the scene, or null.
  static engine::Button* ButtonNamed(std::string_view name);

  engine::ScriptedInput script;
  engine::HeadlessDriver driver;
  LoadedContent content;
  GameScene scene;
};
