#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// A badge a pencil can carry.
class Badge : public engine::Cloneable<Badge, BasicBehaviour> {
 public:
  // Shows the badge in the rank the score earns.
  void SetMaterial(int score);

  // Owned by the player: stored under "Badge" + the object's name, defaultUnlocked until then.
  bool unlocked() const;
  void SetUnlocked(bool value);

  bool defaultUnlocked = false;
};
