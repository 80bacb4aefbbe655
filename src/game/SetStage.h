#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The shelf: the player swipes between sets and picks a pencil. The calls the controller makes
// are virtual so that its tests can stand in for the stage.
class SetStage : public engine::Cloneable<SetStage, BasicBehaviour> {
 public:
  virtual void Initialize() {}
  virtual void Intro() {}
  virtual void ResetProgress() {}
};
