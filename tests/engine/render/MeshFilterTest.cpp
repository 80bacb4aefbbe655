/*
 * Checks the copy-on-first-access rule of MeshFilter: sharedMesh() hands out whatever is assigned,
 * while mesh() replaces it once with a private copy and then keeps returning that. Assigning
 * another shared mesh, or cloning the game object, starts the cycle again. Identity is compared
 * through the shared pointers, contents through the vertex and triangle lists.
 */
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TestMeshes.h"

namespace engine {
namespace {

class MeshFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The private copy takes its name from this one, which gives the "Box Instance" expected
    // below.
    shared->name = "Box";
    filter.SetSharedMesh(shared);
  }
  // The current scene is global, so objects created by one test would otherwise still be there in
  // the next.
  void TearDown() override { Scene::current().Clear(); }

  std::shared_ptr<Mesh> shared =
      std::make_shared<Mesh>(test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), false));
  MeshFilter filter;
};

TEST_F(MeshFilterTest, EditingTheMeshLeavesTheSharedMeshUntouched) {
  const std::vector<glm::vec3> before = shared->vertices();
  const std::shared_ptr<Mesh> own = filter.mesh();
  ASSERT_NE(own, shared);
  std::vector<glm::vec3> moved = own->vertices();
  for (glm::vec3& v : moved) {
    v += glm::vec3(5.0f);
  }
  own->SetVertices(moved);

  EXPECT_EQ(shared->vertices(), before);
  EXPECT_EQ(own->vertices(), moved);
  EXPECT_EQ(own->triangles(), shared->triangles());
  EXPECT_EQ(own->name, "Box Instance");
  // The filter now shows its own copy.
  EXPECT_EQ(filter.sharedMesh(), own);
}

TEST_F(MeshFilterTest, LaterCallsReturnTheSameCopyUntilAnotherMeshIsShared) {
  const std::shared_ptr<Mesh> first = filter.mesh();
  EXPECT_EQ(filter.mesh(), first);

  // An empty mesh is enough here, because the test compares identities and not contents.
  const auto other = std::make_shared<Mesh>();
  filter.SetSharedMesh(other);
  EXPECT_EQ(filter.sharedMesh(), other);
  const std::shared_ptr<Mesh> second = filter.mesh();
  EXPECT_NE(second, other);
  EXPECT_NE(second, first);
}

TEST_F(MeshFilterTest, AFilterWithoutAMeshGetsAnEmptyOneOfItsOwn) {
  MeshFilter empty;
  const std::shared_ptr<Mesh> own = empty.mesh();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->vertices().empty());
  // The empty mesh is kept like any other copy; a new one per call would lose edits made through
  // the first.
  EXPECT_EQ(empty.mesh(), own);
}

// A copy of an object that already edits its own mesh starts out sharing it, and must copy it
// again before editing, or it would edit the original object's mesh.
TEST_F(MeshFilterTest, ACopiedObjectCopiesTheMeshAgainOnItsFirstAccess) {
  GameObject& original = Scene::current().CreateGameObject("part");
  MeshFilter& originalFilter = original.AddComponent<MeshFilter>();
  originalFilter.SetSharedMesh(shared);
  const std::shared_ptr<Mesh> originalOwn = originalFilter.mesh();

  GameObject& copy = Instantiate(original);
  MeshFilter* copyFilter = copy.GetComponent<MeshFilter>();
  ASSERT_NE(copyFilter, nullptr);
  EXPECT_EQ(copyFilter->sharedMesh(), originalOwn);
  const std::shared_ptr<Mesh> copyOwn = copyFilter->mesh();
  EXPECT_NE(copyOwn, originalOwn);
  // Cloning does not take the mesh away from the original, whose next access must not copy again.
  EXPECT_EQ(originalFilter.mesh(), originalOwn);
}

}  // namespace
}  // namespace engine
