/*
 * Places a row of children in two passes: the first sums their widths to find the free room, the
 * second walks a cursor from left to right and rewrites each child's anchors, size and position.
 * Both passes must skip the same children, or the row would be misaligned.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Fractions of the free room left of / above the row for each alignment.
glm::vec2 AlignmentFraction(TextAnchor anchor) {
  // Relies on the enum's order, three per row: MiddleRight is 5, giving 1.0 across and 0.5 down.
  const auto index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace

void HorizontalLayoutGroup::Arrange(const Rect& rect) const {
  const Transform& self = transform();
  float rowWidth = 0.0f;
  int count = 0;
  for (int i = 0; i < self.childCount(); ++i) {
    const Transform& child = self.GetChild(i);
    if (const auto* rt = child.GetComponent<RectTransform>();
        rt != nullptr && child.gameObject().activeSelf()) {
      rowWidth += rt->layout().Place(rect).size().x;
      ++count;
    }
  }
  if (count == 0) {
    return;
  }
  rowWidth += spacing * static_cast<float>(count - 1);

  const glm::vec2 align = AlignmentFraction(childAlignment);
  const glm::vec2 inner{rect.size().x - padding.left - padding.right,
                        rect.size().y - padding.top - padding.bottom};
  // Width 300, padding 10 on both sides and a centred row of 200 start at 50. A row wider than the
  // room makes the difference negative, so a centred one overhangs both sides equally.
  float x = padding.left + (inner.x - rowWidth) * align.x;
  for (int i = 0; i < self.childCount(); ++i) {
    const Transform& child = self.GetChild(i);
    auto* rt = child.GetComponent<RectTransform>();
    if (rt == nullptr || !child.gameObject().activeSelf()) {
      continue;
    }
    // Anchored to the top-left corner at its current size, as the row is measured from there.
    const glm::vec2 size = rt->layout().Place(rect).size();
    const float y = padding.top + (inner.y - size.y) * align.y;
    // The size had to be read before this, since it depends on the anchors. With both anchors at
    // one point, sizeDelta is the size itself.
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->sizeDelta = size;
    // The position is the pivot's, with y up: a 40x20 child at x 50, y 10 with a centred pivot
    // gets {70, -20}.
    rt->SetAnchoredPosition({x + size.x * rt->pivot.x, -(y + size.y * (1.0f - rt->pivot.y))});
    x += size.x + spacing;
  }
}

}  // namespace engine
