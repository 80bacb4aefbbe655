#pragma once

#include <memory>
#include <vector>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The rate prompt: asks the player to rate the game in the store at chosen levels, at most once
// per level and never again once the player went to the store. The component sits on the prompt's
// own object, so showing the prompt is activating that object; it is modal over the game without
// pausing the stages. Initialize is virtual so that the controller's tests can record the
// start-up order.
class Rate : public engine::Cloneable<Rate, BasicBehaviour> {
 public:
  // The store page: this followed by the app's package identifier.
  static constexpr const char* kStoreLink = "market://details?id=";

  // The levels (Game::level()) at which the prompt may appear.
  std::vector<int> levels;

  virtual void Initialize();
  // Not rated yet, not shown at this level or a later one, and this level is listed.
  bool canShow() const;
  // Records the level and shows the prompt.
  void Show();
  // The rate button: remembers that the player rated and goes to the store.
  void Android();
  // The later button.
  void Later();
};
