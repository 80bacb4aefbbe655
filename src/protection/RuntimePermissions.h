#pragma once

#include <functional>
#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The phone-state permission prompt: while the permission is missing, a panel says why the game
// wants it, and its button asks the system, or opens the app's page of the system settings once
// the system will no longer ask. Either way the publisher's plugin hears whether the permission
// is allowed. The component sits on the panel's own object, so showing the panel is activating
// that object. Initialize and Show are virtual so that the controller's tests can record the
// start-up order.
class RuntimePermissions : public engine::Cloneable<RuntimePermissions, BasicBehaviour> {
 public:
  // The continuation: runs once the permission is granted or the system has answered, never on
  // the settings path.
  std::function<void()> action;

  virtual void Initialize();
  virtual void Show(std::function<void()> callback);
  // The panel's button.
  void Agree();
  // The permission was asked for before, is not granted, and the system would not ask again.
  bool CheckReadPhone() const;
};
