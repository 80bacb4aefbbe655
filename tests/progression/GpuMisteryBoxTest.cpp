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
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/Runtime.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/MisteryBox.h"
#include "progression/PrizeBadges.h"

namespace {

namespace fs = std::filesystem;

// A gold diamond: what the prize badge looks like in the picture.
Badge& Prize(const char* name) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject(name);
  Badge& badge = object.AddComponent<Badge>();
  engine::GameObject& model = engine::Scene::current().CreateGameObject("Model");
  model.transform().SetParent(&object.transform(), false);
  model.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  model.AddComponent<engine::MeshFilter>().SetSharedMesh(
      engine::Primitives::Box(glm::vec3(0.0f), glm::vec3(0.7f, 0.7f, 0.15f)));
  auto gold = std::make_shared<engine::Material>();
  gold->SetColor({1.0f, 0.8f, 0.25f, 1.0f});
  gold->SetFloat("_Glossiness", 0.9f);
  model.AddComponent<engine::MeshRenderer>().SetSharedMaterial(gold);
  return badge;
}

}  // namespace

// The assembled shelf drawn offscreen at the phone's 540 × 960 while the mystery box bursts: the
// chest's parts in flight and the prize grown out of it. The picture goes to docs/screens.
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
  auto& badges = engine::Scene::current().CreateGameObject("Prizes").AddComponent<PrizeBadges>();
  badges.mystery.push_back(&Prize("Star"));
  game.badges = badges;
  engine::GameObject& hud = engine::Scene::current().CreateGameObject("HUD place");
  hud.transform().SetPosition({6.0f, 50.0f, -70.0f});
  Badge& icon = Prize("Icon");
  icon.transform().SetParent(&hud.transform(), false);
  game.badgesIcon = icon;
  Data::SetMistery(12);

  runtime->Step(180);  // the set arrives and the box is offered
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
