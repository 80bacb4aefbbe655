#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// A pencil set on the shelf.
class Set : public engine::Cloneable<Set, BasicBehaviour> {
 public:
};
