#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

class Badge;

// The badge collection.
class Badges : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;

  // The badge of a code (1000 × group + position), or null while the collection holds none.
  Badge* GetBadge(int index) const;
};
