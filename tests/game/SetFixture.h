#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "crafting/Craftable.h"
#include "crafting/CraftingFixture.h"
#include "crafting/Pencil.h"
#include "crafting/PencilFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "game/Data.h"
#include "game/Set.h"

// Shelf sets built the way content builds them, small: under an inactive root, each set stands
// turned by 90° about z (its pencils' local y running along world −x), its pencils as children
// at their rest positions, a basic pencil beside it.
class SetFixture : public CraftingTest {
 protected:
  static constexpr float kStep = 3.0f;

  void SetUp() override {
    CraftingTest::SetUp();
    Data::Clear();
    ClearSaves();
    root_ = &engine::Scene::current().CreateGameObject("Templates");
    root_->SetActive(false);
  }
  void TearDown() override {
    Data::Clear();
    ClearSaves();
    CraftingTest::TearDown();
  }

  static void ClearSaves() {
    std::error_code ignored;
    std::filesystem::remove_all(Pencil::pencilsPath(), ignored);
  }

  // A pencil of three 6×6 parts with a target holder, named `name`.
  static Pencil& MakePencil(const std::string& name, engine::Transform* parent) {
    auto& object = engine::Scene::current().CreateGameObject(name);
    if (parent != nullptr) {
      object.transform().SetParent(parent, false);
    }
    auto& pencil = object.AddComponent<Pencil>();
    for (int i = 0; i < 3; ++i) {
      Craftable& part =
          MakePart({6, 6}, {2.0f, 1.0f - 0.2f * static_cast<float>(i)}, &object.transform());
      pencil.parts.emplace_back(part);
    }
    auto& target = engine::Scene::current().CreateGameObject("Target");
    target.transform().SetParent(&object.transform(), false);
    pencil.targetFilter = target.AddComponent<engine::MeshFilter>();
    return pencil;
  }

  // Set `name` with pencils "<name> 0", "<name> 1", ...
  Set& MakeSet(const std::string& name, int pencils) {
    auto& object = engine::Scene::current().CreateGameObject(name);
    object.transform().SetParent(&root_->transform(), false);
    object.transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f));
    auto& set = object.AddComponent<Set>();
    set.step = kStep;
    set.moveSelected = glm::vec3(1.5f, 0.0f, -3.0f);
    for (int i = 0; i < pencils; ++i) {
      Pencil& pencil = MakePencil(name + " " + std::to_string(i), &object.transform());
      set.pencils.emplace_back(pencil);
    }
    for (int i = 0; i < pencils; ++i) {
      set.pencils[static_cast<std::size_t>(i)].Get()->transform().SetLocalPosition(
          set.GetPosition(i));
    }
    Pencil& basic = MakePencil(name + " Blank", &root_->transform());
    set.basicPencil = basic;
    return set;
  }

  static void Unlock(const Set& set, std::initializer_list<int> indices) {
    for (int i : indices) {
      set.pencils[static_cast<std::size_t>(i)].Get()->SetUnlocked(true);
    }
  }
  static void UnlockAll(const Set& set) {
    for (const auto& pencil : set.pencils) {
      pencil.Get()->SetUnlocked(true);
    }
  }

  // A saved carving of `pencil`: every vertex of every part moved to `mark`.
  static void Save(const Pencil& pencil, glm::vec3 mark, int score) {
    const auto vertices = static_cast<std::size_t>(pencil.parts[0].Get()->verticesCount());
    const std::vector<glm::vec3> block(vertices, mark);
    const std::vector<std::span<const glm::vec3>> blocks(pencil.parts.size(), block);
    const auto bytes = PencilFile::Encode(blocks, 0, score, 0);
    ASSERT_TRUE(engine::Files::CreateFolder(Pencil::pencilsPath()));
    ASSERT_TRUE(engine::Files::WriteAllBytes(Pencil::pencilsPath() / pencil.name(), bytes));
  }

  engine::GameObject* root_ = nullptr;
};
