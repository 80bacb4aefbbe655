/*
 * Checks how local and world poses convert into each other through a parent. Several tests hang a
 * child under the parent from Parent(), whose turn, scale and offset each change the result, so a
 * step left out or done in the wrong order shows in the expected numbers. A pose is set in one
 * space and read back in the other.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "support/LogCapture.h"

namespace engine::testing {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

// q and -q are the same turn, so the sign of the dot product is ignored; its size is 1 for equal
// turns.
void ExpectSameTurn(glm::quat actual, glm::quat expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kEps);
}

class Transforms : public EngineTest {
 protected:
  Scene& scene = Scene::current();

  // A parent turned 90° about y, scaled by 2, at (10, 0, 0), with a child under it.
  Transform& Parent() {
    Transform& parent = scene.CreateGameObject("parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    return parent;
  }
};

TEST_F(Transforms, WorldPoseComposesThroughARotatedScaledParent) {
  Transform& parent = Parent();
  Transform& child = scene.CreateGameObject("child").transform();
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  child.SetLocalRotation(Euler(0, 90, 0));
  // Local forward, turned 90° about y, is world right; then scaled by 2 and moved.
  ExpectNear(child.position(), {12, 0, 0});
  ExpectSameTurn(child.rotation(), Euler(0, 180, 0));
  ExpectNear(child.forward(), {0, 0, -1});
  ExpectNear(child.lossyScale(), {2, 2, 2});

  child.SetPosition({10, 4, 0});
  // (10, 4, 0) lies 4 above the parent; the turn about y leaves that alone and the scale halves it
  // to 2.
  ExpectNear(child.localPosition(), {0, 2, 0});
  child.SetRotation(Euler(30, 0, 0));
  ExpectSameTurn(child.rotation(), Euler(30, 0, 0));
  // The local rotation is the world one with the parent's turn taken off from the left.
  ExpectSameTurn(parent.rotation() * child.localRotation(), Euler(30, 0, 0));

  // Moving the parent moves the cached child.
  parent.SetPosition({0, 0, 0});
  // The local (0, 2, 0) is kept and doubled by the parent's scale, now from the origin.
  ExpectNear(child.position(), {0, 4, 0});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
  Transform& parent = Parent();
  Transform& kept = scene.CreateGameObject("kept").transform();
  kept.SetPosition({1, 2, 3});
  kept.SetRotation(Euler(10, 20, 30));
  kept.SetParent(&parent);
  ExpectNear(kept.position(), {1, 2, 3});
  ExpectSameTurn(kept.rotation(), Euler(10, 20, 30));
  ExpectNear(kept.lossyScale(), {1, 1, 1});
  // World scale 1 under a parent scaled by 2 needs a local 0.5.
  ExpectNear(kept.localScale(), {0.5f, 0.5f, 0.5f});

  Transform& moved = scene.CreateGameObject("moved").transform();
  moved.SetPosition({1, 2, 3});
  moved.SetParent(&parent, false);
  ExpectNear(moved.localPosition(), {1, 2, 3});
  // (1, 2, 3) is doubled to (2, 4, 6), turned to (6, 4, -2) and moved to (16, 4, -2).
  ExpectNear(moved.position(), parent.TransformPoint({1, 2, 3}));

  // Keeping the world pose is the default, also when leaving a parent.
  moved.SetParent(nullptr);
  EXPECT_EQ(moved.parent(), nullptr);
  ExpectNear(moved.position(), parent.TransformPoint({1, 2, 3}));
  EXPECT_EQ(parent.childCount(), 1);
}

TEST_F(Transforms, PointsDirectionsAndVectorsRoundTrip) {
  Transform& parent = Parent();
  Transform& child = scene.CreateGameObject("child").transform();
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalRotation(Euler(0, 0, 90));
  child.SetLocalScale({1, 3, 1});

  for (const glm::vec3 p : {glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(-4, 0.5f, 7)}) {
    // Each inverse undoes just its own kind: points use turn, scale and offset, vectors turn and
    // scale, directions the turn.
    ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p);
    ExpectNear(child.InverseTransformDirection(child.TransformDirection(p)), p);
    ExpectNear(child.InverseTransformVector(child.TransformVector(p)), p);
  }
  // The child's origin sits one parent-unit along the parent's x, which the turn maps to −z.
  ExpectNear(child.TransformPoint({0, 0, 0}), {10, 0, -2});
  // Directions ignore scale, vectors do not.
  ExpectNear(child.TransformDirection({0, 1, 0}), child.up());
  // 3 from the child times 2 from the parent.
  EXPECT_NEAR(glm::length(child.TransformVector({0, 1, 0})), 6.0f, kEps);
}

TEST_F(Transforms, RotateSelfTurnsAboutOwnAxesAndWorldAboutWorldAxes) {
  Transform& t = scene.CreateGameObject("t").transform();
  t.SetRotation(Euler(0, 90, 0));  // own x axis now points along world −z
  t.Rotate({90, 0, 0}, Space::Self);
  // Self multiplies the new turn on the right, World on the left.
  ExpectSameTurn(t.rotation(), Euler(0, 90, 0) * Euler(90, 0, 0));
  ExpectNear(t.forward(), {0, -1, 0});

  t.SetRotation(Euler(0, 90, 0));
  t.Rotate({90, 0, 0}, Space::World);
  ExpectSameTurn(t.rotation(), Euler(90, 0, 0) * Euler(0, 90, 0));
  // Forward already lies along the world x axis, so turning about that axis leaves it in place.
  ExpectNear(t.forward(), {1, 0, 0});

  t.SetRotation(Euler(0, 90, 0));
  t.Rotate({1, 0, 0}, 90, Space::Self);
  ExpectNear(t.forward(), {0, -1, 0});
  t.SetRotation(Euler(0, 90, 0));
  t.Rotate({0, 0, 1}, 90, Space::World);
  ExpectNear(t.forward(), {0, 1, 0});
}

TEST_F(Transforms, EulerAnglesReadBackThroughTheWorldRotation) {
  Transform& parent = Parent();
  Transform& child = scene.CreateGameObject("child").transform();
  child.SetParent(&parent, false);
  child.SetLocalEulerAngles({150, 35, 45});
  // The same turn in another form: 150 about x reads back as 180 - 150 = 30, with 180 added to the
  // other two angles.
  ExpectNear(child.localEulerAngles(), {30, 215, 225});
  ExpectNear(child.eulerAngles(), EulerAngles(Euler(0, 90, 0) * Euler(150, 35, 45)));
}

TEST_F(Transforms, ChildrenKeepSiblingOrderAndAreFoundByNameOrPath) {
  Transform& root = scene.CreateGameObject("root").transform();
  for (const char* name : {"a", "b", "c"}) {
    scene.CreateGameObject(name).transform().SetParent(&root);
  }
  scene.CreateGameObject("deep").transform().SetParent(root.Find("b"));
  EXPECT_EQ(root.GetChild(1).name(), "b");
  EXPECT_EQ(root.Find("b/deep")->name(), "deep");
  EXPECT_EQ(root.Find("deep"), nullptr);  // only direct children by plain name
  root.Find("c")->SetAsFirstSibling();
  // The order is now c, a, b.
  EXPECT_EQ(root.GetChild(0).name(), "c");
  EXPECT_EQ(root.GetChild(2).name(), "b");
  EXPECT_EQ(root.Find("b")->GetSiblingIndex(), 2);
  // A parent cannot move under its own child.
  LogCapture log;
  // The move is refused with one log line, and root stays without a parent.
  root.SetParent(root.Find("a"));
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
