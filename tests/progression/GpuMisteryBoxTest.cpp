#include <cstddef>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "progression/MisteryBox.h"
#include "protection/PrivacyPolicy.h"
#include "support/OffscreenSceneTest.h"

namespace {

// The assembled shelf drawn offscreen while the mystery box bursts: the chest's parts in flight and
// the shipped prize grown out of it. The picture goes to docs/screens.
class GpuMisteryBoxTest : public OffscreenSceneTest {
 protected:
  void SetUp() override {
    engine::Random::SetSeed(
        13);  // the same tumble of the parts, and so the same picture, every run
    OffscreenSceneTest::SetUp();
  }
};

}  // namespace

TEST_F(GpuMisteryBoxTest, TheOpenedBoxIsDrawnWithItsPartsInFlight) {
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
  CaptureScreen("mystery-box-open.png");
  for (std::size_t i = 0; i < box.bodies.size(); ++i) {
    const engine::Rigidbody& part = *box.bodies[i].Get();
    EXPECT_GT(glm::distance(part.transform().position(), rest[i]), 1.0f)
        << part.gameObject().name() << " has left the chest";
  }
}
