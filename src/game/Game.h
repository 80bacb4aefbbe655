#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// The scene's single controller.
class Game : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;

  // Each set counts as ten levels: 10 × Data::set() + Data::pencil().
  static int level();
  // While the player is in the first set.
  static bool isTutorial();
};
