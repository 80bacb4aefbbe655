/*
 * Checks how a renderer's material slots move from a shared material to an instance of their own.
 * The first Instance() call on a slot copies what is there and puts the copy in its place, so
 * later calls and shared() return that copy; SetShared() ends it. Slots are numbered by submesh
 * and do not affect each other.
 */
#include "engine/render/RendererMaterials.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

TEST(RendererMaterials, FirstInstanceAccessCopiesTheSharedMaterialOnce) {
  auto lacquer = std::make_shared<Material>();
  lacquer->name = "Lacquer";
  RendererMaterials a;
  RendererMaterials b;
  a.SetShared(lacquer);
  b.SetShared(lacquer);

  const std::shared_ptr<Material> instance = a.Instance();
  instance->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_NE(instance, lacquer);
  EXPECT_EQ(instance->name, "Lacquer (Instance)");
  EXPECT_EQ(a.Instance(), instance);  // no second copy
  EXPECT_EQ(a.shared(), instance);    // the instance is now what the renderer shares
  // The asset and the other renderer keep their colour.
  EXPECT_EQ(lacquer->color(), glm::vec4(1.0f));
  EXPECT_EQ(b.shared(), lacquer);
}

TEST(RendererMaterials, AssigningASharedMaterialEndsTheInstance) {
  auto wood = std::make_shared<Material>();
  auto graphite = std::make_shared<Material>();
  RendererMaterials materials;
  materials.SetShared(wood);
  const auto first = materials.Instance();
  materials.SetShared(graphite);
  EXPECT_EQ(materials.shared(), graphite);
  const auto second = materials.Instance();
  // A new shared material is copied afresh; neither it nor the earlier instance may be handed out.
  EXPECT_NE(second, graphite);
  EXPECT_NE(second, first);
}

TEST(RendererMaterials, EachSubMeshHasItsOwnSlot) {
  RendererMaterials materials;
  auto side = std::make_shared<Material>();
  auto cap = std::make_shared<Material>();
  materials.SetShared(side, 0);
  materials.SetShared(cap, 1);
  EXPECT_EQ(materials.count(), 2);
  EXPECT_EQ(materials.shared(1), cap);
  // Asking beyond the last slot gives null and does not add slots.
  EXPECT_EQ(materials.shared(5), nullptr);
  // The copy's name is the original's plus a suffix, and this original has no name.
  EXPECT_EQ(materials.Instance(0)->name, " (Instance)");
  EXPECT_EQ(materials.shared(1), cap);
}

}  // namespace
}  // namespace engine
