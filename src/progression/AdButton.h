#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// A rewarded-video offer: it runs a video through the ad policy and fires its reward when the
// video has paid out. The stages only show and hide it.
class AdButton : public engine::Cloneable<AdButton, BasicBehaviour> {
 public:
};
