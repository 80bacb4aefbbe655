#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "content/ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/MisteryBox.h"
#include "protection/PrivacyPolicy.h"

namespace fs = std::filesystem;

// The assembled shelf drawn offscreen at the phone's 540 × 960 while the mystery box bursts: the
// chest's parts in flight and the shipped prize grown out of it. The picture goes to docs/screens.
TEST(GpuMisteryBoxTest, TheOpenedBoxIsDrawnWithItsPartsInFlight) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display";
  }
  engine::Loop::Reset();
  Data::Clear();
  engine::Random::SetSeed(13);  // the same tumble of the parts, and so the same picture, every run
  auto runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{
      .mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960});
  if (runtime->headless()) {
    GTEST_SKIP() << "no GL context";
  }
  engine::ScriptedInput script;
  script.ScreenSize(1, 540, 960);
  engine::Input::SetSource(&script);
  const LoadedContent content = ContentLoader::Load(AssetsFolder());
  const GameScene scene = SceneAssembler::Build(content);
  Game& game = *scene.game.Get();
  Data::SetMistery(12);

  runtime->Step(1);
  // The start-up's consent dialog is not part of the picture; put aside, it starts nothing further.
  game.privacyPolicy.Get()->gameObject().SetActive(false);
  runtime->Step(179);  // the set arrives and the box is offered
  SetStage& shelf = *game.setStage.Get();
  ASSERT_TRUE(shelf.unlockMistery.Get()->activeSelf());
  MisteryBox& box = *shelf.mistery.Get();
  std::vector<glm::vec3> rest;
  for (const auto& body : box.bodies) {
    rest.push_back(body.Get()->transform().position());
  }
  shelf.UnlockMistery();
  runtime->Step(29);
  const fs::path picture =
      fs::path(PENCILS_SOURCE_ASSETS).parent_path() / "docs" / "screens" / "mystery-box-open.png";
  fs::create_directories(picture.parent_path());
  runtime->CaptureNextFrame(picture.string());
  runtime->Step(1);
  EXPECT_TRUE(runtime->captured());
  EXPECT_GT(fs::file_size(picture), 5000u);
  for (std::size_t i = 0; i < box.bodies.size(); ++i) {
    const engine::Rigidbody& part = *box.bodies[i].Get();
    EXPECT_GT(glm::distance(part.transform().position(), rest[i]), 1.0f)
        << part.gameObject().name() << " has left the chest";
  }

  engine::Input::SetSource(nullptr);
  runtime.reset();
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
}
