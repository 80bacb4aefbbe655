#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Cloneable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A UI text laid out in its rectangle with the UI font. Changing a field takes effect at the next
// draw; the layout is redone only when the text, the size, the rectangle or a setting changed,
// not for a change of alpha. Glyphs are rasterised at screen resolution (fontSize × the canvas
// scale) so text stays sharp on any screen, while sizes stay in canvas units.
class Text final : public Cloneable<Text, Graphic> {
 public:
  Text();

  std::string text;
  int fontSize = 14;  // canvas units, drawn at UiSystem::textScale() times this
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;  // break lines to the rectangle's width
  bool richText = true;
  float lineSpacing = 1.0f;

  // The id of the link under a screen point (pixels, bottom-left origin), if any. Lays the text
  // out in its current rectangle first, so it answers for this frame's state.
  std::optional<std::string_view> FindLink(glm::vec2 screenPoint);

  // The layout as last drawn or queried.
  const TextLayout& layout() const { return cache_.layout(); }

 protected:
  void Prepare(float canvasScale) override;
  void Submit(UiDrawContext& context) override;

 private:
  const TextLayout& LayOut(const Rect& rect, float canvasScale);
  TextCache cache_;
};

}  // namespace engine
