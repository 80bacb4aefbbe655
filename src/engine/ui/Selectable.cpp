/*
 * Animates a control's scale on press and release, and tints its graphic by state. FollowPress
 * records when the shown press state flips and the scale it flipped from; pressScale computes the
 * current scale from those fields and unscaled time, so the animation ignores the time scale.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Selectable::IsPressed() const {
  return UiSystem::pressed() == this;
}

float Selectable::pressScale() const {
  if (pressedScale == 1.0f || UiSystem::reducedMotion()) {
    return 1.0f;
  }
  const float elapsed = static_cast<float>(Time::unscaledTimeAsDouble() - pressChangedAt_);
  if (showsPress_) {
    // Elapsed time is capped, so a held control rests at pressedScale.
    return pressFrom_ + (pressedScale - pressFrom_) * EaseValue(Ease::OutQuad,
                                                                std::min(elapsed, kPressSeconds),
                                                                kPressSeconds);
  }
  if (elapsed >= kReleaseSeconds) {
    return 1.0f;
  }
  return pressFrom_ + (1.0f - pressFrom_) * EaseValue(Ease::OutBack, elapsed, kReleaseSeconds);
}

void Selectable::FollowPress() {
  const bool pressed = IsPressed() && IsInteractable();
  if (pressed == showsPress_) {
    return;
  }
  // Read before the two fields below change, since pressScale depends on both; a release halfway
  // through a press thus continues from the scale on show.
  pressFrom_ = pressScale();
  showsPress_ = pressed;
  pressChangedAt_ = Time::unscaledTimeAsDouble();
}

void Selectable::Refresh() {
  Graphic* target = targetGraphic.Get();
  if (target == nullptr) {
    target = GetComponent<Graphic>();
  }
  if (target == nullptr) {
    return;
  }
  // Disabled wins over pressed.
  target->SetStateTint(!IsInteractable() ? disabledColor
                       : IsPressed()     ? pressedColor
                                         : normalColor);
}

}  // namespace engine
