#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "game/BasicBehaviour.h"

class Badge;
class Craftable;
class Cutter;

// One pencil of a set: its carvable parts (0 lacquer, 1 wood, 2 core; the last is compared with
// the target), its phase cutters and the state of one attempt. Templates, the pencil being
// carved and the finished pencils on the shelf are all pencils.
class Pencil : public engine::Cloneable<Pencil, BasicBehaviour> {
 public:
  std::vector<engine::Ref<Craftable>> parts;
  engine::Ref<engine::GameObject> tools;  // parent of the template cutters
  std::vector<engine::Ref<Cutter>> cutters;
  engine::Ref<engine::MeshFilter> targetFilter;
  int score = 0;  // 0 to 100
  int shape = 0;  // colour variant: index into the Pencil stage's templates
  engine::Ref<Badge> badge;
  int badgeIndex = 0;
  bool broken = false;

  // Where finished pencils are saved, one file per pencil named after its object.
  static std::filesystem::path pencilsPath();
  bool unlocked() const;
  void SetUnlocked(bool value);

  void Prepare(const Pencil& basic, bool overrideMaterials);
  void Load(const Pencil& basic, int index);
  void Read(int index);
  // False when the file could not be written (the old one, if any, is left whole).
  bool Write() const;
  void DeleteSave() const;
  void CreateBadge();
  void ComputeScore();
  // Breaks the pencil at the cutter's highest point unless that lies within 0.5 of the far end
  // of the breakable length or past it.
  bool Break(const Cutter& cutter);
  void Craft();
  float GetRange(int i, int j) const;
  void ToggleTarget(bool show);
  void UpdateMeshes();

  static void VectorsToFloats(std::span<const glm::vec3> vectors, std::span<float> floats);
  static void FloatsToVectors(std::span<const float> floats, std::span<glm::vec3> vectors);

 private:
  std::filesystem::path FilePath() const;
};
