#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The camera rig with its views of the four stages.
class Viewer : public engine::Cloneable<Viewer, BasicBehaviour> {
 public:
};
