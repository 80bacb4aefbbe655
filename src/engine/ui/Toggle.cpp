#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) {
    return;
  }
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (attached()) {
    Refresh();
  }
}

void Toggle::OnPointerUp(bool overSelf) {
  if (overSelf && IsInteractable()) {
    SetIsOn(!isOn_);
  }
}

void Toggle::Refresh() {
  Selectable::Refresh();
  if (Graphic* check = graphic.Get(); check != nullptr) {
    // The check's own tint is free: it is not the toggle's target graphic.
    check->SetStateTint(glm::vec4(1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f));
  }
}

}  // namespace engine
