#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The game's ad policy and its offers.
class Ad : public engine::Cloneable<Ad, BasicBehaviour> {
 public:
};
