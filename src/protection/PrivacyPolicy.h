#pragma once

#include <functional>
#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The privacy consent dialog. Virtual so that the controller's tests can record the start-up order.
class PrivacyPolicy : public engine::Cloneable<PrivacyPolicy, BasicBehaviour> {
 public:
  virtual void Initialize() {}
  // Runs onDone once the dialog is done or not needed; until the dialog exists, at once.
  virtual void Show(std::function<void()> onDone) {
    if (onDone) {
      onDone();
    }
  }
};
