#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Selectable::IsPressed() const {
  return UiSystem::pressed() == this;
}

void Selectable::Refresh() {
  Graphic* target = targetGraphic.Get();
  if (target == nullptr) {
    target = GetComponent<Graphic>();
  }
  if (target == nullptr) {
    return;
  }
  target->SetStateTint(!IsInteractable() ? disabledColor
                       : IsPressed()     ? pressedColor
                                         : normalColor);
}

}  // namespace engine
