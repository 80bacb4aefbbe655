#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

// A scene with parts and cutters built the way content builds them: round parts along x at the
// origin, straight-edged cutters under them.
class CraftingTest : public testing::Test {
 protected:
  void SetUp() override { engine::Loop::Reset(); }
  void TearDown() override { engine::Loop::Reset(); }

  static Craftable& MakePart(glm::ivec2 count = {10, 10}, glm::vec2 size = {2.0f, 1.0f},
                             engine::Transform* parent = nullptr) {
    auto& object = engine::Scene::current().CreateGameObject("Part");
    if (parent != nullptr) {
      object.transform().SetParent(parent, false);
    }
    auto& filter = object.AddComponent<engine::MeshFilter>();
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    auto& part = object.AddComponent<Craftable>();
    part.filter = filter;
    part.rend = renderer;
    part.count = count;
    part.size = size;
    part.shape = engine::Curve::Constant(0.0f, 1.0f, 1.0f);
    part.Generate();
    filter.SetSharedMesh(part.mesh);
    return part;
  }

  // A cutter whose edge point 0 lies over `ring` of `part` at world height `height`, with a
  // straight edge (all points at the cutter's own height) unless a curve is given.
  static Cutter& MakeCutter(const Craftable& part, int ring, float height, int points,
                            CutterMode mode = CutterMode::Turn, int directions = 1) {
    auto& object = engine::Scene::current().CreateGameObject("Cutter");
    auto& cutter = object.AddComponent<Cutter>();
    cutter.step = part.step;
    cutter.size.x = part.step * static_cast<float>(points - 1);
    cutter.curve = engine::Curve::Constant(0.0f, 1.0f, 1.0f);
    cutter.mode = mode;
    cutter.directions.assign(static_cast<std::size_t>(directions), glm::vec3(0, -1, 1));
    cutter.Generate();
    Place(cutter, part, ring, height);
    return cutter;
  }

  static void Place(Cutter& cutter, const Craftable& part, int ring, float height) {
    cutter.transform().SetPosition(
        glm::vec3(part.step * static_cast<float>(ring - 1) + cutter.size.x / 2.0f, height, 0.0f));
  }

  static float Distance(const glm::vec3& v) { return std::sqrt(v.y * v.y + v.z * v.z); }
};
