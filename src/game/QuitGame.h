#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The quit dialog. Its calls are virtual so that the controller's and the shelf's tests can
// record them.
class QuitGame : public engine::Cloneable<QuitGame, BasicBehaviour> {
 public:
  virtual void Initialize() {}
  // Asks whether to leave the game (the back key on the shelf).
  virtual void Show() {}
};
