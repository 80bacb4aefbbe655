#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

namespace engine {
class GameObject;
}

// The hidden debug panel: its trigger opens it after ten taps, and only while the publisher's
// plugin has switched the service kit's debug mode on; once open it stays open. Its buttons grant
// money, unlock everything, switch ads off or on and shorten the anti-addiction timers.
// Initialize is virtual so that the controller's tests can record the start-up order.
class Cheats : public engine::Cloneable<Cheats, BasicBehaviour> {
 public:
  static constexpr int kMoney = 10000;
  static constexpr float kShortAllowance = 60.0f;  // seconds

  // Taps on the trigger since start-up or since the panel last opened.
  int counter = 0;
  engine::Ref<engine::GameObject> buttons;

  // Hides the buttons.
  virtual void Initialize();
  // The trigger: counts the tap, and from the tenth one opens the panel while the debug switch
  // is on. Without the switch the taps keep counting.
  void Show();

  // The buttons; each but the two timer buttons clicks first.
  void Money();
  // Every pencil of every set unlocked without a saved carving.
  void Pencils();
  // Every colour variant unlocked, its price label hidden.
  void Colors();
  // Every collection, shop and mystery badge owned.
  void Badges();
  // Advertising off and on again.
  void NoAd();
  void YesAd();
  // Today's remaining play allowance becomes one minute.
  void ResetCerTime();
  // The last start of the anti-addiction flow moves a day back, so the next start-up counts as a
  // new day.
  void ResetCerDay();
};
