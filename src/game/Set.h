#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Material;
}

// A pencil set on the shelf. Each set is a template; the shelf shows a copy of it, whose pencils
// stand along its local y axis, `step` apart and centred on the set's origin.
class Set : public engine::Cloneable<Set, BasicBehaviour> {
 public:
  std::vector<engine::Ref<Pencil>> pencils;  // shelf order
  // The uncarved pencil: locked pencils show its meshes and the showcase pencil is built from it.
  engine::Ref<Pencil> basicPencil;
  float step = 3.0f;
  float selectTime = 0.5f;       // seconds of every selection move
  glm::vec3 moveSelected{0.0f};  // local offset of the selected pencil from its rest position
  glm::vec3 rotateSelected{0.0f};
  float rotateTime = 2.0f;
  std::vector<std::shared_ptr<engine::Material>> colors;  // lacquer of each colour variant
  std::vector<std::shared_ptr<engine::Material>> rods;    // core of each colour variant

  // The selected pencil's index, which is the saved progress's pencil index itself.
  static int selected();
  static void SetSelected(int index);
  // True for a set without pencils.
  bool allUnlocked() const;
  bool anyUnlocked() const;

  // Selects index clamped to the pencils; the selected pencil moves out by moveSelected keeping
  // its rotation, the others go back to rest and turn straight.
  void Select(int index);
  // The unselected rest position of pencil i, in the set's space.
  glm::vec3 GetPosition(int i) const;
  void DeselectAll();
  // Selects the first locked pencil; with none locked, selects 0 without moving anything.
  void SelectFirstLocked();
  // Shows the pencils one per frame, saved carvings for unlocked ones, leaving pencil `ignore`
  // (no index skips nothing) as it is.
  void Load(int ignore);
  // Takes the child pencils in hierarchy order as the set's pencils, each at its rest position.
  void Snap();

 private:
  engine::Routine Loading(int ignore);
};
