#pragma once

#include <memory>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Pencil;

// The stage where the player picks a colour variant.
class PencilStage : public engine::Cloneable<PencilStage, BasicBehaviour> {
 public:
  // The colour variant templates, indexed by shape (5 × set index + colour index).
  std::vector<engine::Ref<Pencil>> pencils;
};
