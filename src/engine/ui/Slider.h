#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A value in [minValue, maxValue] chosen by pressing or dragging along the slider, left to right.
// The fill rectangle stretches from the left edge to the value and the handle sits at it (both by
// their anchors, so they follow the slider's size). The pointer is measured against the handle's
// parent rectangle (the slide area), else the fill's parent, else the slider's own.
class Slider final : public Cloneable<Slider, Selectable> {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  // Always within the current range, and whole (halves to even) with wholeNumbers.
  float value() const;
  // Notifies, with the clamped and rounded value, only when that value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // Where the value sits in the range, 0 … 1.
  float normalizedValue() const;

 protected:
  void OnPointerDown(glm::vec2 canvasPoint) override;
  void OnDrag(glm::vec2 canvasPoint) override;
  void Refresh() override;

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void SetFromPointer(glm::vec2 canvasPoint);

  // As last set; value() constrains it again, so a range changed later still holds.
  float value_ = 0.0f;
};

}  // namespace engine
