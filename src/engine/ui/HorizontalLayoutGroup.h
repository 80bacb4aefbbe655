#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/ui/RectLayout.h"

namespace engine {

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Lines up its active children from left to right at their own sizes, `spacing` apart, inside
// the padding, and aligns the row and each child in it by childAlignment. While enabled it
// places the children every UI pass (anchoring each to the top-left corner and writing its
// anchored position); disabled, it leaves them where it last put them.
class HorizontalLayoutGroup final : public Cloneable<HorizontalLayoutGroup, Behaviour> {
 public:
  float spacing = 0.0f;
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children in this object's rectangle (its own space, pivot at the origin).
  void Arrange(const Rect& rect) const;
};

}  // namespace engine
