#pragma once

#include <functional>
#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The game's ad policy and its offers. Until the policy exists no interstitial is ever ready;
// virtual so that the controller's tests can offer one.
class Ad : public engine::Cloneable<Ad, BasicBehaviour> {
 public:
  virtual bool interstitialReady() const { return false; }
  // Shows an interstitial; onClose runs when it is closed.
  virtual void Interstitial(std::function<void()> onClose) {
    if (onClose) {
      onClose();
    }
  }
};
