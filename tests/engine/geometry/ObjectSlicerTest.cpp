/*
 * Checks that ObjectSlicer cuts the mesh held by an object's MeshFilter with a plane given in
 * world space, and returns the pieces together with a material list. The cases cover a moved and
 * scaled object, one without a mesh, and a plane that misses.
 */
#include "engine/geometry/ObjectSlicer.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TestMeshes.h"

namespace engine {
namespace {

// There is no engine fixture here, so TearDown empties the current scene to keep objects from
// reaching the next test.
class ObjectSlicerTest : public ::testing::Test {
 protected:
  void TearDown() override { Scene::current().Clear(); }
};

TEST_F(ObjectSlicerTest, CutsTheShownMeshByAWorldPlaneAndListsTheCutFaceMaterialLast) {
  GameObject& part = Scene::current().CreateGameObject("part");
  part.transform().SetPosition({10, 0, 0});
  part.transform().SetLocalScale({2, 1, 1});
  part.AddComponent<MeshFilter>().SetSharedMesh(
      std::make_shared<Mesh>(test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), true)));
  const auto body = std::make_shared<Material>();
  part.AddComponent<MeshRenderer>().SetSharedMaterial(body);
  const auto cut = std::make_shared<Material>();

  // World x = 11 is local x = 0.5 on a part twice as long in x.
  const auto slices = ObjectSlicer::Slice(part, {11, 0, 0}, {1, 0, 0}, cut);
  ASSERT_TRUE(slices.has_value());
  // One material for the box's single sub-mesh, then the one for the cut face.
  ASSERT_EQ(slices->materials.size(), 2u);
  EXPECT_EQ(slices->materials[0], body);
  EXPECT_EQ(slices->materials[1], cut);
  // The pieces stay in the mesh's own space: the cut is at 0.5, not at world 11.
  EXPECT_NEAR(slices->meshes.lower->bounds().max().x, 0.5f, 1e-5f);
  EXPECT_NEAR(slices->meshes.upper->bounds().min().x, 0.5f, 1e-5f);
}

TEST_F(ObjectSlicerTest, GivesNothingForAnObjectWithoutAMeshOrAPlaneThatMisses) {
  GameObject& empty = Scene::current().CreateGameObject("empty");
  EXPECT_FALSE(ObjectSlicer::Slice(empty, {0, 0, 0}, {1, 0, 0}, nullptr).has_value());
  empty.AddComponent<MeshFilter>().SetSharedMesh(
      std::make_shared<Mesh>(test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), false)));
  EXPECT_FALSE(ObjectSlicer::Slice(empty, {5, 0, 0}, {1, 0, 0}, nullptr).has_value());
  // The same object without a renderer and with a null cut material is sliced once the plane
  // crosses the box, so the failure above is due to the plane at x = 5 lying beyond the box's side
  // at x = 1.
  EXPECT_TRUE(ObjectSlicer::Slice(empty, {0, 0, 0}, {1, 0, 0}, nullptr).has_value());
}

}  // namespace
}  // namespace engine
