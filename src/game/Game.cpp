#include "game/Game.h"

#include "game/Data.h"

int Game::level() {
  return Data::set() * 10 + Data::pencil();
}

bool Game::isTutorial() {
  return level() < 10;
}
