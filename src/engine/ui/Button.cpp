/*
 * Fires onClick on a release over the button while it is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerUp(bool overSelf) {
  if (overSelf && IsInteractable()) {
    onClick.Invoke();
  }
}

}  // namespace engine
