#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The debug panel. Initialize is virtual so that the controller's tests can record the start-up
// order.
class Cheats : public engine::Cloneable<Cheats, BasicBehaviour> {
 public:
  virtual void Initialize() {}
};
