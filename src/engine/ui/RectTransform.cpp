#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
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
  transform().SetLocalPosition({position, p.z});
}

RectLayout RectTransform::layout() const {
  return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition()};
}

UiFrame RectTransform::frame() const {
  return FrameOf(transform());
}

UiFrame RectTransform::Place(const UiFrame& parent, const Transform& child) {
  const glm::mat4 turnAndScale =
      glm::mat4_cast(child.localRotation()) * glm::scale(glm::mat4(1.0f), child.localScale());
  const RectTransform* rt = child.GetComponent<RectTransform>();
  if (rt == nullptr) {
    const glm::vec3 p = child.localPosition();
    return {parent.toCanvas * glm::translate(glm::mat4(1.0f), {p.x, p.y, 0.0f}) * turnAndScale,
            parent.rect};
  }
  const Rect placed = rt->layout().Place(parent.rect);
  const glm::vec2 pivotPoint = placed.min + rt->pivot * placed.size();
  return {parent.toCanvas * glm::translate(glm::mat4(1.0f), {pivotPoint, 0.0f}) * turnAndScale,
          {placed.min - pivotPoint, placed.max - pivotPoint}};
}

UiFrame RectTransform::FrameOf(const Transform& transform) {
  if (const Canvas* canvas = transform.GetComponent<Canvas>(); canvas != nullptr) {
    if (canvas->isRootCanvas()) {
      return canvas->rootFrame();
    }
  }
  const Transform* parent = transform.parent();
  return Place(parent != nullptr ? FrameOf(*parent) : UiFrame{}, transform);
}

}  // namespace engine
