#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

class Badge;

// The badge collection.
class Badges : public engine::Cloneable<Badges, BasicBehaviour> {
 public:
  // The badge of a code (1000 × group + position), or null while the collection holds none.
  Badge* GetBadge(int index) const;
};
