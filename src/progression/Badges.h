#pragma once

#include <memory>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Badge;

// The badge collection. The calls the controller and the shelf make are virtual so that their
// tests can stand in for the panel.
class Badges : public engine::Cloneable<Badges, BasicBehaviour> {
 public:
  virtual void Initialize() {}
  virtual void Show() {}
  virtual void Hide() {}

  // The badge of a code (1000 × group + position), or null while the collection holds none.
  virtual Badge* GetBadge(int index) const;
  // Owns and chooses badge `index`.
  virtual void UnlockAndSelect(int index) { static_cast<void>(index); }

  const std::vector<engine::Ref<Badge>>& collection() const { return collection1; }

  // Collection badge i belongs to pencil set i.
  std::vector<engine::Ref<Badge>> collection1;
  // Ascending score marks: the pass mark, the silver mark and the gold mark.
  std::vector<int> thresholds{60, 80, 95};
};
