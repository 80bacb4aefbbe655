#pragma once

#include <memory>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Pencil;

// A pencil set on the shelf.
class Set : public engine::Cloneable<Set, BasicBehaviour> {
 public:
  // Every pencil of the set is unlocked (true for an empty set).
  bool allUnlocked() const;
  // At least one pencil of the set is unlocked.
  bool anyUnlocked() const;

  std::vector<engine::Ref<Pencil>> pencils;  // in shelf order
};
