#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The quit dialog. Initialize is virtual so that the controller's tests can record the start-up
// order.
class QuitGame : public engine::Cloneable<QuitGame, BasicBehaviour> {
 public:
  virtual void Initialize() {}
};
