#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// The screen point (pixels) at the middle of a UI element, where a finger must land to press it.
inline glm::vec2 UiScreenCenter(const engine::Component& element) {
  const engine::UiFrame frame = engine::RectTransform::FrameOf(element.transform());
  const glm::vec4 point = frame.toCanvas * glm::vec4(frame.rect.center(), 0.0f, 1.0f);
  const engine::Canvas* canvas = engine::Canvas::RootOf(element.transform());
  return glm::vec2(point.x, point.y) * canvas->scaleFactor();
}
