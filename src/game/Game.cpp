#include "game/Game.h"

#include "game/Data.h"

std::unique_ptr<engine::Component> Game::Clone() const {
  return std::make_unique<Game>(*this);
}

int Game::level() {
  return Data::set() * 10 + Data::pencil();
}

bool Game::isTutorial() {
  return level() < 10;
}
