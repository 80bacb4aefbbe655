#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Badges;
class PencilStage;
class Spiral;

// The scene's single controller.
class Game : public engine::Cloneable<Game, BasicBehaviour> {
 public:
  // Each set counts as ten levels: 10 × Data::set() + Data::pencil().
  static int level();
  // While the player is in the first set.
  static bool isTutorial();

  engine::Ref<PencilStage> pencilStage;
  engine::Ref<Badges> badges;
  engine::Ref<Spiral> spiralPrefab;  // template of a shaving strip
};
