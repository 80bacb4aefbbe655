#pragma once

// The engine reaching up into the game: the one edge this tree exists to show.
#include "game/Game.h"
