/*
 * Decides when the rate prompt is due and records the outcome in the saved data. Show checks
 * nothing itself, so canShow has to be asked first.
 */
#include "game/Rate.h"

#include <algorithm>
#include <string>

#include "crafting/Effect.h"
#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Analytics.h"

namespace {

void Click() {
  if (Effect* feedback = BasicBehaviour::effect.Get()) {
    feedback->Click();
  }
}

}  // namespace

void Rate::Initialize() {
  gameObject().SetActive(false);
}

bool Rate::canShow() const {
  const int level = Game::level();
  // With levels 5 and 12 listed and the prompt last shown at 5, level 5 fails 5 < 5 while level 12
  // passes.
  return !Data::rated() && Data::rateShowed() < level &&
         std::find(levels.begin(), levels.end(), level) != levels.end();
}

void Rate::Show() {
  Data::SetRateShowed(Game::level());
  gameObject().SetActive(true);
}

void Rate::Android() {
  Click();
  Data::SetRated(true);
  gameObject().SetActive(false);
  Analytics::Event("Rate");
  engine::App::OpenURL(kStoreLink + std::string(engine::App::identifier()));
}

// Leaves the rated flag alone, so the prompt can return at a later listed level.
void Rate::Later() {
  Click();
  gameObject().SetActive(false);
}
