/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Pointer
 * presses and drags become a fraction of the slide area's width, then a value that takes the same
 * path as SetValue: constrain, store, Refresh, notify. Refresh reads the value back through
 * normalizedValue, so a changed range shows at the next refresh.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace engine {

float Slider::Constrain(float value) const {
  const float clamped =
      std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? Round(clamped) : clamped;
}

float Slider::value() const {
  return Constrain(value_);
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) {
    return 0.0f;
  }
  // A reversed range works too, both differences being negative: 7 between 10 and 0 gives -3 / -10
  // = 0.3.
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float value) {
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

void Slider::Set(float value, bool notify) {
  // Read through value(), so the comparison below is against the old value under the current
  // range.
  const float previous = this->value();
  value_ = Constrain(value);
  if (attached()) {
    Refresh();
  }
  // Comes after Refresh, so listeners find the anchors already moved.
  if (notify && value_ != previous) {
    onValueChanged.Invoke(value_);
  }
}

void Slider::OnPointerDown(glm::vec2 canvasPoint) {
  SetFromPointer(canvasPoint);
}

void Slider::OnDrag(glm::vec2 canvasPoint) {
  SetFromPointer(canvasPoint);
}

void Slider::SetFromPointer(glm::vec2 canvasPoint) {
  const RectTransform* handle = handleRect.Get();
  const RectTransform* fill = fillRect.Get();
  const Transform* area =
      handle != nullptr && handle->transform().parent() != nullptr ? handle->transform().parent()
      : fill != nullptr && fill->transform().parent() != nullptr   ? fill->transform().parent()
                                                                   : &transform();
  const UiFrame frame = RectTransform::FrameOf(*area);
  const float width = frame.rect.size().x;
  if (width <= 0.0f) {
    return;
  }
  const float t = Clamp01((frame.CanvasToLocal(canvasPoint).x - frame.rect.min.x) / width);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::Refresh() {
  Selectable::Refresh();
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get(); fill != nullptr) {
    fill->anchorMin = {0.0f, 0.0f};
    fill->anchorMax = {t, 1.0f};
  }
  if (RectTransform* handle = handleRect.Get(); handle != nullptr) {
    handle->anchorMin = {t, 0.0f};
    handle->anchorMax = {t, 1.0f};
  }
}

}  // namespace engine
