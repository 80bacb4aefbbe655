/*
 * Places UI elements by composing frames from the canvas down. FrameOf climbs to the root canvas,
 * or to a transform without a parent, and applies Place at each level on the way back; Place
 * combines the parent's rectangle with the RectLayout arithmetic and the Transform's rotation and
 * scale. Nothing is cached, so each query repeats the climb, and a caller that already holds the
 * parent's frame can call Place directly.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

glm::vec2 UiFrame::CanvasToLocal(glm::vec2 canvasPoint) const {
  const glm::vec4 local = glm::inverse(toCanvas) * glm::vec4(canvasPoint, 0.0f, 1.0f);
  return {local.x, local.y};
}

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  const glm::vec3 p = transform().localPosition();
  // The anchored position covers only x and y; z is written back unchanged.
  transform().SetLocalPosition({position, p.z});
}

RectLayout RectTransform::layout() const {
  return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition()};
}

UiFrame RectTransform::frame() const {
  return FrameOf(transform());
}

namespace {

// parent × translate(at) × rotate × scale, column by column: the UI pass places every element of
// every canvas each frame, and most elements are neither turned nor scaled.
glm::mat4 ChildToCanvas(const glm::mat4& parent, glm::vec2 at, const Transform& child) {
  glm::mat4 m = parent;
  // The offset goes through the parent's matrix, so a turned or scaled parent turns or scales it
  // too. The three axis columns stay the parent's when the child has no rotation or scale.
  m[3] = parent * glm::vec4(at, 0.0f, 1.0f);
  const glm::quat rotation = child.localRotation();
  const glm::vec3 scale = child.localScale();
  if (rotation == glm::identity<glm::quat>() && scale == glm::vec3(1.0f)) {
    return m;
  }
  const glm::mat3 turn = glm::mat3_cast(rotation);
  for (int axis = 0; axis < 3; ++axis) {
    // The w of 0 keeps the parent's translation out of the axes.
    m[axis] = parent * glm::vec4(turn[axis] * scale[axis], 0.0f);
  }
  return m;
}

}  // namespace

UiFrame RectTransform::Place(const UiFrame& parent, const Transform& child) {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  // A plain transform moves by its local position alone, without anchors, and its children still
  // lay out against the rectangle it was given.
  if (rt == nullptr) {
    const glm::vec3 p = child.localPosition();
    return {ChildToCanvas(parent.toCanvas, {p.x, p.y}, child), parent.rect};
  }
  const Rect placed = rt->layout().Place(parent.rect);
  const glm::vec2 pivotPoint = placed.min + rt->pivot * placed.size();
  // The rectangle is restated around its pivot: 200 wide with pivot 0.25 spans -50 to 150,
  // whatever its place in the parent.
  return {ChildToCanvas(parent.toCanvas, pivotPoint, child),
          {placed.min - pivotPoint, placed.max - pivotPoint}};
}

UiFrame RectTransform::FrameOf(const Transform& transform) {
  if (const Canvas* canvas = transform.GetComponent<Canvas>(); canvas != nullptr) {
    // A nested canvas does not end the climb; it is placed in its parent like any other element.
    if (canvas->isRootCanvas()) {
      return canvas->rootFrame();
    }
  }
  const Transform* parent = transform.parent();
  return Place(parent != nullptr ? FrameOf(*parent) : UiFrame{}, transform);
}

glm::vec3 RectTransform::LocalPositionOver(const Transform& element, const Transform& target) {
  // The local position moves the element's pivot by the same amount in its parent's space, so
  // the move is the distance between the two pivots seen from there.
  const Transform* parent = element.parent();
  const glm::mat4 fromCanvas =
      glm::inverse(parent != nullptr ? FrameOf(*parent).toCanvas : UiFrame{}.toCanvas);
  const glm::vec4 pivot{0.0f, 0.0f, 0.0f, 1.0f};
  // Both pivots are origins of their own frames; if they land at x 300 and x 120 in the parent's
  // space, the element's local x grows by 180.
  const glm::vec4 to = fromCanvas * FrameOf(target).toCanvas * pivot;
  const glm::vec4 from = fromCanvas * FrameOf(element).toCanvas * pivot;
  return element.localPosition() + glm::vec3(to.x - from.x, to.y - from.y, 0.0f);
}

}  // namespace engine
