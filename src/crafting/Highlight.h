#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// The highlight of the material still to be carved away.
class Highlight : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;
};
