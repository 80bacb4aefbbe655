#pragma once

#include "engine/anim/TweenControl.h"

namespace engine {

// A weak handle to one running tween (see Tweens.h for making them). A default handle, or one
// whose tween has been killed, is dead and ignores every call.
class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenRef ref) : TweenControl(ref) {}

  // Turns the tween around: it now runs from the given end value (the current value plus it,
  // when relative) to the value the property has now, and the property jumps to the from-value
  // at once. Only for value tweens, before they start.
  Tween& From(bool relative = false);
};

}  // namespace engine
