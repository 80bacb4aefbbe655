/*
 * Checks the static links through which behaviours reach the scene's Game, Viewer and Ad. A link
 * that finds nothing is looked up again on the next call, while a found object is held until it is
 * destroyed.
 */
#include "game/BasicBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "game/Game.h"
#include "game/Viewer.h"
#include "progression/Ad.h"

using engine::Scene;

namespace {

class BasicBehaviourTest : public testing::Test {
 protected:
  void SetUp() override { engine::Loop::Reset(); }
  void TearDown() override { engine::Loop::Reset(); }
};

// The active state is set before the component is added, so with active false the component is
// never on an active object.
template <class T>
T& Add(const char* name, bool active = true) {
  auto& object = Scene::current().CreateGameObject(name);
  object.SetActive(active);
  return object.AddComponent<T>();
}

}  // namespace

TEST_F(BasicBehaviourTest, SceneLinksAreFoundAgainOnceTheHeldObjectIsDestroyed) {
  EXPECT_EQ(BasicBehaviour::game(), nullptr);
  Game& first = Add<Game>("Game");
  EXPECT_EQ(BasicBehaviour::game(), &first);
  Game& second = Add<Game>("Other game");
  EXPECT_EQ(BasicBehaviour::game(), &first) << "a live link is kept";

  engine::Destroy(first.gameObject());
  // The step lets the destruction go through before the link is asked again.
  engine::HeadlessDriver().Step();
  EXPECT_EQ(BasicBehaviour::game(), &second);
}

TEST_F(BasicBehaviourTest, EachSceneLinkFindsItsOwnTypeOnActiveObjectsOnly) {
  Add<Viewer>("Hidden viewer", false);
  // The inactive viewer is the only one so far, so finding nothing shows that it is passed over.
  EXPECT_EQ(BasicBehaviour::viewer(), nullptr);
  Viewer& viewer = Add<Viewer>("Viewer");
  Ad& ad = Add<Ad>("Ad");
  EXPECT_EQ(BasicBehaviour::viewer(), &viewer);
  EXPECT_EQ(BasicBehaviour::ad(), &ad);
}
