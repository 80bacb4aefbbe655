#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// A badge a pencil can carry.
class Badge : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;

  // Shows the badge in the rank the score earns.
  void SetMaterial(int score);
};
