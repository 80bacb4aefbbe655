#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// The camera rig with its views of the four stages.
class Viewer : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;
};
