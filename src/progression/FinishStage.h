#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The last stage of a round: the score, the stars and the earnings. The calls the controller makes
// are virtual so that its tests can stand in for the stage.
class FinishStage : public engine::Cloneable<FinishStage, BasicBehaviour> {
 public:
  virtual void Initialize() {}
  virtual void Intro() {}
  virtual void ResetProgress() {}
};
