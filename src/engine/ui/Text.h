#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A UI text: what to show and how, for the renderer to lay out and draw. Headless on its own;
// changing a field takes effect at the next draw.
class Text : public Component {
 public:
  std::unique_ptr<Component> Clone() const override;

  std::string text;
  glm::vec4 color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};  // straight RGBA
  int fontSize = 14;                                                      // pixels
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;  // break lines to the rectangle's width
  bool richText = true;
};

}  // namespace engine
