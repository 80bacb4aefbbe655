#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle, y up: canvas space for UI rectangles, layout space for text.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return 0.5f * (min + max); }
  // Edges count as inside, so a touch on the border of two buttons hits both; the caller
  // picks the one drawn last.
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// Maps screen pixels to canvas units so that layouts authored for one resolution fit any
// screen: the canvas keeps the reference width (match 0), the reference height (match 1), or a
// blend of the two taken in log space, so that halving one ratio and doubling the other cancel.
struct CanvasScaler {
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float match = 0.0f;

  // Screen pixels per canvas unit.
  float ScaleFactor(glm::vec2 screenSize) const;
  glm::vec2 CanvasSize(glm::vec2 screenSize) const { return screenSize / ScaleFactor(screenSize); }
  // Screen points are pixels from the bottom-left corner; canvas points are units from the
  // canvas's bottom-left corner.
  glm::vec2 ScreenToCanvas(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    return screenPoint / ScaleFactor(screenSize);
  }
};

// Where a UI rectangle sits in its parent. The anchors are fractions of the parent's
// rectangle; apart, they stretch the rectangle with the parent and sizeDelta is how much
// larger than the anchored area it is. The pivot is the fraction of the rectangle placed at
// anchoredPosition, which is measured from the point the pivot picks between the anchors.
struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};

  Rect Place(const Rect& parent) const;
};

}  // namespace engine
