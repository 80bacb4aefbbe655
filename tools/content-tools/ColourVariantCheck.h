#pragma once

#include <vector>

#include "content/ContentDefinitions.h"
#include "content/ContentProblem.h"

// The lacquers of a set's colour variants must stay apart for a player with any of the three
// common colour-vision deficiencies. A designer's check, run by the content tool and the tests: the
// game starts on whatever colours the content gives.
class ColourVariantCheck {
 public:
  // Least colour difference between two lacquers of a set as each deficiency sees them.
  static constexpr float kMinLacquerDistance = 12.0f;

  // Lacquers missing from the materials are ContentChecker's to report; they are passed over.
  static std::vector<ContentProblem> Check(const Content& content);
};
