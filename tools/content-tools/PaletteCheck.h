#pragma once

#include <vector>

#include "content/ContentDefinitions.h"
#include "content/ContentProblem.h"

// The screen keeps to its palette: every colour of the layout is a palette colour (at whatever
// opacity), and every text stands out from what it is drawn on. A designer's check, run by the
// content tool and the tests; the game draws whatever colours the layout gives.
class PaletteCheck {
 public:
  // Least contrast of a text with what lies behind it (WCAG AA): body text, and text from
  // kLargeText canvas units up (titles, numbers).
  static constexpr float kBodyContrast = 4.5f;
  static constexpr float kLargeContrast = 3.0f;
  static constexpr int kLargeText = 64;

  static std::vector<ContentProblem> Check(const Content& content);
};
