#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Pencil;

// The stage where the player picks a colour variant.
class PencilStage : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;

  // The colour variant templates, indexed by shape (5 × set index + colour index).
  std::vector<engine::Ref<Pencil>> pencils;
};
