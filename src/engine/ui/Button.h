#pragma once

#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Clicks when the pointer comes up over the button it went down on.
class Button final : public Selectable {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }

  UiEvent<> onClick;

 protected:
  void OnPointerUp(bool overSelf) override;
};

}  // namespace engine
