#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"
#include "progression/BadgeType.h"

// A badge a pencil can carry: a small model with a renderer, sometimes with a particle effect
// among its children. The object's name is its storage key, so badge names never repeat.
class Badge : public engine::Cloneable<Badge, BasicBehaviour> {
 public:
  // Shows the badge in the quality material the score earns (Badges::GetMaterial).
  void SetMaterial(int score);

  // Owned by the player: stored under "Badge" + the object's name, defaultUnlocked until then.
  bool unlocked() const;
  void SetUnlocked(bool value);

  BadgeType type = BadgeType::Collection;
  int cost = 1000;  // money, for a shop badge
  bool defaultUnlocked = false;
};
