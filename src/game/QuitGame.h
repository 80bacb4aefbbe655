#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The quit dialog of the back key on the shelf, shown unless the publisher's plugin takes over
// the exit. The component sits on the dialog's own object, so showing the dialog is activating
// that object. Initialize and Show are virtual so that the controller's and the shelf's tests can
// record them.
class QuitGame : public engine::Cloneable<QuitGame, BasicBehaviour> {
 public:
  virtual void Initialize();
  // Asks the plugin first; shows the dialog only when the plugin leaves the exit to the game.
  virtual void Show();
  // The confirm button.
  void Quit();
  // The cancel button.
  void NotGame();
};
