#pragma once

#include <memory>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Pencil;

// The stage where the player picks a colour variant. The calls the controller makes are virtual
// so that its tests can stand in for the stage.
class PencilStage : public engine::Cloneable<PencilStage, BasicBehaviour> {
 public:
  virtual void Initialize() {}
  // `retry`: the same pencil again from the Finish stage.
  virtual void Intro(bool retry) { static_cast<void>(retry); }
  virtual void ResetProgress() {}

  // The colour variant templates, indexed by shape (5 × set index + colour index).
  std::vector<engine::Ref<Pencil>> pencils;
};
