/*
 * Feeds the fields and the canvas scale into a cached layout, then draws its quads. Submit and
 * layout() read whatever the cache holds, so Prepare has to run before Submit; FindLink does its
 * own LayOut and can be called at any time.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphTextures.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Text::Text() {
  color = {50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
}

const TextLayout& Text::LayOut(const Rect& rect, float canvasScale) {
  TextSettings settings;
  const float size = static_cast<float>(fontSize) * UiSystem::textScale();
  // Size 14 at canvas scale 1.5 rasterises at 21 pixels, and 14 / 21 units per pixel brings the
  // result back to 14. The minimum of 1 keeps that division valid.
  settings.pixelSize = std::max(1, RoundToInt(size * canvasScale));
  // Keeps the layout in canvas units whatever size the glyphs are rasterised at.
  settings.unitsPerPixel = size / static_cast<float>(settings.pixelSize);
  settings.color = {color.x, color.y, color.z, 1.0f};
  settings.horizontal = horizontal;
  settings.vertical = vertical;
  settings.box = rect.size();
  settings.wrap = wrap;
  settings.lineSpacing = lineSpacing;
  settings.richText = richText;
  return cache_.Get(UiSystem::font(), UiSystem::atlas(), text, settings);
}

void Text::Prepare(float canvasScale) {
  LayOut(frame().rect, canvasScale);
}

void Text::Submit(UiDrawContext& context) {
  const Rect& rect = frame().rect;
  // The layout was given an opaque colour, so the alpha is applied here.
  const glm::vec4 tint = stateTint() * glm::vec4(1.0f, 1.0f, 1.0f, color.w);
  const glm::mat4 world =
      context.canvasToPixels * drawToCanvas() * glm::translate(glm::mat4(1.0f), {rect.min, 0.0f});
  context.glyphs->Draw(*context.renderer, cache_.layout().quads(), tint, world, RenderLayer::UI,
                       context.sortingOrder);
}

std::optional<std::string_view> Text::FindLink(glm::vec2 screenPoint) {
  const Canvas* canvas = Canvas::RootOf(transform());
  if (canvas == nullptr) {
    return std::nullopt;
  }
  const float scale = canvas->scaleFactor();
  const UiFrame placed = RectTransform::FrameOf(transform());
  const TextLayout& laidOut = LayOut(placed.rect, scale);
  // Pixels become canvas units, then the text's local space, then an offset from the rectangle's
  // lower-left corner, where the layout has its origin.
  const glm::vec2 local = placed.CanvasToLocal(screenPoint / scale);
  return laidOut.FindLink(local - placed.rect.min);
}

}  // namespace engine
