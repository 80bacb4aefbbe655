/*
 * Holds the arithmetic behind UI layout: the scale between screen pixels and canvas units, and the
 * rectangle that anchors, pivot and size give inside a parent.
 */
#include "engine/ui/RectLayout.h"

#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
  ENGINE_ASSERT(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f,
                "CanvasScaler::ScaleFactor: the reference resolution must be positive");
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
    return 1.0f;  // a minimised window has no size; keep the canvas usable
  }
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // A screen twice the reference width at the reference height has logs 1 and 0; match 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect RectLayout::Place(const Rect& parent) const {
  const glm::vec2 parentSize = parent.size();
  const glm::vec2 anchoredMin = parent.min + anchorMin * parentSize;
  const glm::vec2 anchoredMax = parent.min + anchorMax * parentSize;
  const glm::vec2 size = anchoredMax - anchoredMin + sizeDelta;
  // In a parent 1000 wide, default anchors, pivot 0, size 100 and position 10 put the pivot at
  // 510, so the rectangle spans 510 to 610.
  const glm::vec2 pivotPoint = anchoredMin + pivot * (anchoredMax - anchoredMin) + anchoredPosition;
  const glm::vec2 min = pivotPoint - pivot * size;
  return {min, min + size};
}

}  // namespace engine
