/*
 * Closes the include loop with Behaviour.h; this direction keeps the layering.
 */
#pragma once

#include "engine/core/Behaviour.h"

class Game : public engine::Behaviour {};
