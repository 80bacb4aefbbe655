#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Clicks when the pointer comes up over the button it went down on.
class Button final : public Cloneable<Button, Selectable> {
 public:
  UiEvent<> onClick;

 protected:
  void OnPointerUp(bool overSelf) override;
};

}  // namespace engine
