#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// A pencil made of craftable parts, with its target and score.
class Pencil : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;
};
