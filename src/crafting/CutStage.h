#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The lathe: the player drags one cutter after another against the turning pencil. The calls the
// controller makes are virtual so that its tests can stand in for the stage.
class CutStage : public engine::Cloneable<CutStage, BasicBehaviour> {
 public:
  virtual void Initialize() {}
  virtual void Intro() {}
  virtual void ResetProgress() {}
};
