/*
 * Reads and writes three switches through Data, all off by default, and keeps no copy of them. The
 * setters for text size and motion also push the result to the UI system; the safe band is only
 * stored.
 */
#include "game/Accessibility.h"

#include "engine/ui/UiSystem.h"
#include "game/Data.h"

bool Accessibility::largeText() {
  return Data::GetBoolean(kLargeTextKey, false);
}

void Accessibility::SetLargeText(bool on) {
  Data::SetBoolean(kLargeTextKey, on);
  ApplyToUi();
}

bool Accessibility::safeBand() {
  return Data::GetBoolean(kSafeBandKey, false);
}

void Accessibility::SetSafeBand(bool on) {
  Data::SetBoolean(kSafeBandKey, on);
}

bool Accessibility::reducedMotion() {
  return Data::GetBoolean(kReducedMotionKey, false);
}

void Accessibility::SetReducedMotion(bool on) {
  Data::SetBoolean(kReducedMotionKey, on);
  ApplyToUi();
}

float Accessibility::MotionTime(float seconds) {
  // With reduced motion on, 0.5 seconds becomes 0.2.
  return reducedMotion() ? seconds * kReducedTime : seconds;
}

glm::vec3 Accessibility::Punch(glm::vec3 strength) {
  return reducedMotion() ? strength * kReducedPunch : strength;
}

void Accessibility::ApplyToUi() {
  engine::UiSystem::SetTextScale(largeText() ? kLargeText : 1.0f);
  engine::UiSystem::SetReducedMotion(reducedMotion());
}
