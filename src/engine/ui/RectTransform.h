#pragma once

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/Component.h"
#include "engine/ui/RectLayout.h"

namespace engine {

class Transform;

// Where a UI element is, once placed: its rectangle in its own space (the pivot at the origin)
// and the matrix from that space to canvas units (origin at the canvas's bottom-left corner).
struct UiFrame {
  glm::mat4 toCanvas{1.0f};
  Rect rect;

  glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
  bool Contains(glm::vec2 canvasPoint) const { return rect.Contains(CanvasToLocal(canvasPoint)); }
};

// A UI element's rectangle in its parent's rectangle. It sits beside the object's Transform, which
// stays the one place the element's pose is kept: the Transform's local position (x, y) *is* the
// anchored position (z is ignored), and its local rotation and scale turn and scale the element
// about its pivot. So the ordinary transform tweens (local move, scale, punch) animate UI as they
// animate the scene, and nothing has to be kept in step.
//
// Anchors are fractions of the parent's rectangle; apart, they stretch the element with the parent
// and sizeDelta is how much larger than the anchored area it is. The pivot is the fraction of the
// rectangle placed at the anchored position, measured from the point the pivot picks between the
// anchors. A parent without a RectTransform passes its parent's rectangle on unchanged.
class RectTransform final : public Cloneable<RectTransform, Component> {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);

  // Computed now from the canvas down, so it reflects this frame's changes; an element outside
  // every canvas is placed in an empty rectangle at the origin.
  UiFrame frame() const;
  Rect rect() const { return frame().rect; }

  RectLayout layout() const;

  // The frame of a child given its parent's frame: the one rule that places every UI element.
  static UiFrame Place(const UiFrame& parent, const Transform& child);
  // The frame of any transform, from its canvas down.
  static UiFrame FrameOf(const Transform& transform);
  // The local position that puts `element`'s pivot where `target`'s pivot is drawn, whatever the
  // anchors of either: where a flight of one UI element onto another ends. (The elements' world
  // positions meet there only when their anchors happen to agree.) z is kept.
  static glm::vec3 LocalPositionOver(const Transform& element, const Transform& target);
};

}  // namespace engine
