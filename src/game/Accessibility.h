#pragma once

#include <string_view>

#include <glm/vec3.hpp>

// The player's accessibility options of the settings panel, each stored under its own key beside
// the progress record (and cleared with it). Every default leaves the game exactly as it is
// without them.
//
// - Larger text draws every UI text kLargeText times its size (boxes keep theirs).
// - The colour-blind-safe band paints the cut stage's highlight in a blue with stripes instead of
//   plain white; its pulse keeps its timing.
// - Reduced motion runs camera moves and punches in kReducedTime of their time, punches at
//   kReducedPunch of their strength, and leaves pressed buttons their size (their tint still
//   shows the press); nothing is skipped and no order or result changes.
class Accessibility {
 public:
  static constexpr std::string_view kLargeTextKey = "LargeText";
  static constexpr std::string_view kSafeBandKey = "SafeBand";
  static constexpr std::string_view kReducedMotionKey = "ReducedMotion";
  static constexpr float kLargeText = 1.2f;
  static constexpr float kReducedTime = 0.4f;
  static constexpr float kReducedPunch = 1.0f / 3.0f;

  static bool largeText();
  static void SetLargeText(bool on);
  static bool safeBand();
  static void SetSafeBand(bool on);
  static bool reducedMotion();
  static void SetReducedMotion(bool on);

  // The duration of a camera move or a punch, as the player's setting has it.
  static float MotionTime(float seconds);
  // The strength of a punch, likewise.
  static glm::vec3 Punch(glm::vec3 strength);
  // Brings the UI's text size and press motion in line with the stored settings.
  static void ApplyToUi();
};
