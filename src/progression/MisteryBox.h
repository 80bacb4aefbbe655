#pragma once

#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The mystery box the shelf offers once enough stars are collected. Until the box exists it never
// has a prize to offer; virtual so that the shelf's tests can offer one.
class MisteryBox : public engine::Cloneable<MisteryBox, BasicBehaviour> {
 public:
  // Draws the prize; true when there is one.
  virtual bool CanShow() { return false; }
  // Bursts the box and awards the prize; the tween ends after the award.
  virtual engine::Tween Open() { return {}; }
  // Slides the box away; the tween ends when it is gone.
  virtual engine::Tween Lose() { return {}; }
};
