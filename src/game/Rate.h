#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The rate prompt. Initialize is virtual so that the controller's tests can record the start-up
// order.
class Rate : public engine::Cloneable<Rate, BasicBehaviour> {
 public:
  virtual void Initialize() {}
};
