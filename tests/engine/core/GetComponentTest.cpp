/*
 * Checks that GetComponent finds a component by its own class, by a base class and by an interface
 * outside the component tree. Four objects carry different members of a small class family, and a
 * table lists the expected answer for each pair of object and class.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {
namespace {

// Not a component at all, so finding it means crossing from the component to an unrelated base.
class Named {
 public:
  virtual ~Named() = default;
};

class Base : public Cloneable<Base, Behaviour> {};
class Mid : public Cloneable<Mid, Base> {};
class Leaf final : public Cloneable<Leaf, Mid> {};
// Named is the second base and lies at its own offset within Other, so the look-up must return an
// adjusted pointer, not the component's address.
class Other : public Cloneable<Other, Behaviour>, public Named {};
// Skips Cloneable, so it shares its base's Clone; a look-up by class still tells it apart.
class Unnamed : public Base {};

class GetComponentLookup : public EngineTest {
 protected:
  Scene& scene = Scene::current();
};

// The answers per class are remembered, so every look-up is asked twice, the second time with the
// classes the first pass met already known.
TEST_F(GetComponentLookup, FindsTheFirstComponentOfTheClassOrASubclassOnEveryAsk) {
  GameObject& withLeaf = scene.CreateGameObject("withLeaf");
  // Added before the Leaf, so a look-up of Behaviour, which fits both, must return this one.
  Other& other = withLeaf.AddComponent<Other>();
  Leaf& leaf = withLeaf.AddComponent<Leaf>();
  GameObject& withMid = scene.CreateGameObject("withMid");
  Mid& mid = withMid.AddComponent<Mid>();
  GameObject& withBase = scene.CreateGameObject("withBase");
  Base& base = withBase.AddComponent<Base>();
  GameObject& withUnnamed = scene.CreateGameObject("withUnnamed");
  Unnamed& unnamed = withUnnamed.AddComponent<Unnamed>();

  // One row per object, one column per class asked for; null means that nothing should be found.
  // The pointers are held as Component, and the typed results convert to that when compared.
  struct Case {
    GameObject* object;
    Component* base;
    Component* mid;
    Component* leaf;
    Component* unnamed;
    Component* behaviour;
    Named* named;
  };
  const std::vector<Case> cases = {
      {&withLeaf, &leaf, &leaf, &leaf, nullptr, &other, &other},
      {&withMid, &mid, &mid, nullptr, nullptr, &mid, nullptr},
      {&withBase, &base, nullptr, nullptr, nullptr, &base, nullptr},
      {&withUnnamed, &unnamed, nullptr, nullptr, &unnamed, &unnamed, nullptr},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.object->name() + (pass == 0 ? " first" : " again"));
      EXPECT_EQ(c.object->GetComponent<Base>(), c.base);
      EXPECT_EQ(c.object->GetComponent<Mid>(), c.mid);
      EXPECT_EQ(c.object->GetComponent<Leaf>(), c.leaf);
      // Only the last object may answer here. The plain Base on withBase must not pass for its
      // subclass.
      EXPECT_EQ(c.object->GetComponent<Unnamed>(), c.unnamed);
      EXPECT_EQ(c.object->GetComponent<Behaviour>(), c.behaviour);
      EXPECT_EQ(c.object->GetComponent<Named>(), c.named);
      // The transform is found like other components, although no test code added it.
      EXPECT_EQ(c.object->GetComponent<Transform>(), &c.object->transform());
    }
  }
}

}  // namespace
}  // namespace engine::testing
