#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Clicks when the pointer comes up over the button it went down on. Its visuals shrink a little
// while it is held (see Selectable).
class Button final : public Cloneable<Button, Selectable> {
 public:
  static constexpr float kPressedScale = 0.95f;

  Button() { pressedScale = kPressedScale; }

  UiEvent<> onClick;

 protected:
  void OnPointerUp(bool overSelf) override;
};

}  // namespace engine
