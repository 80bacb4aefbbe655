/*
 * Draws an image in one of two ways. Icons are laid out as text in Prepare, and Submit hands their
 * quads to the glyph textures. Other shapes are built as triangles in the shared scratch buffer
 * during Submit, then converted to quads in the image's own buffer.
 */
#include "engine/ui/Image.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/MathUtil.h"
#include "engine/render/Sprite.h"
#include "engine/ui/GlyphTextures.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr int kCornerSegments = 8;
constexpr int kCircleSegments = 64;

}  // namespace

void Image::SetFillAmount(float amount) {
  fillAmount_ = Clamp01(amount);
}

void Image::Prepare(float canvasScale) {
  if (shape != ImageShape::Icon) {
    return;
  }
  const glm::vec2 size = frame().rect.size();
  const float side = std::min(size.x, size.y);
  TextSettings settings;
  // The glyph is rasterised at screen resolution and scaled back to canvas units: side 24 at scale
  // 1.5 gives 36 pixels of 24/36 units each. The minimum of 1 keeps the division below valid for
  // an empty rectangle.
  settings.pixelSize = std::max(1, RoundToInt(side * canvasScale));
  settings.unitsPerPixel = side / static_cast<float>(settings.pixelSize);
  settings.horizontal = HorizontalAlign::Center;
  settings.vertical = VerticalAlign::Middle;
  settings.box = size;
  settings.richText = false;
  std::array<char, 4> utf8{};
  iconLayout_.Get(UiSystem::font(), UiSystem::atlas(), Utf8::Encode(icon, utf8), settings);
}

void Image::Submit(UiDrawContext& context) {
  const Rect& rect = frame().rect;
  const glm::mat4 world = context.canvasToPixels * drawToCanvas();
  const glm::vec4 tint = drawColor();
  if (shape == ImageShape::Icon) {
    // Moves the layout's origin to the rectangle's minimum corner.
    context.glyphs->Draw(*context.renderer, iconLayout_.layout().quads(), tint,
                         world * glm::translate(glm::mat4(1.0f), {rect.min, 0.0f}), RenderLayer::UI,
                         context.sortingOrder);
    return;
  }

  // Other graphics use this buffer too, so its old contents are dropped and nothing may point into
  // it after Submit.
  std::vector<UiVertex>& triangles = *context.scratch;
  triangles.clear();
  const Rect uv =
      sprite ? Rect{sprite->uvMin(), sprite->uvMax()} : Rect{glm::vec2(0.0f), glm::vec2(1.0f)};
  // Tested before the shape, which is why a filled image ignores its corners.
  if (type == ImageType::Filled) {
    ShapeGeometry::AppendFill(rect, uv, {fillMethod, fillAmount_, fillOrigin, fillClockwise},
                              triangles);
  } else if (shape == ImageShape::RoundedRectangle) {
    ShapeGeometry::AppendRoundedRect(rect, uv, cornerRadius, kCornerSegments, triangles);
  } else if (shape == ImageShape::Circle) {
    const glm::vec2 size = rect.size();
    ShapeGeometry::AppendCircle(rect.center(), 0.5f * std::min(size.x, size.y), uv, kCircleSegments,
                                triangles);
  } else {
    ShapeGeometry::AppendFill(rect, uv, ImageFill{}, triangles);
  }

  // The renderer draws quads; a triangle is a quad whose last corner repeats its third.
  vertices_.clear();
  // Six triangle vertices become eight quad vertices; the repeated corner makes each quad's second
  // half zero-area.
  const auto append = [&](glm::vec2 offset, glm::vec4 colour) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      for (std::size_t corner : {i, i + 1, i + 2, i + 2}) {
        vertices_.push_back(
            {{triangles[corner].position + offset, 0.0f}, triangles[corner].uv, colour});
      }
    }
  };
  // Appended first so that the shape covers it within the same draw call. Only the tint's alpha
  // applies, so the shadow fades with the image but keeps its colour: 0.25 at half alpha becomes
  // 0.125.
  if (type == ImageType::Simple && shadowOffset != glm::vec2(0.0f)) {
    append(shadowOffset, shadowColor * glm::vec4(1.0f, 1.0f, 1.0f, tint.w));
  }
  append(glm::vec2(0.0f), tint);
  if (!vertices_.empty()) {
    context.renderer->DrawQuads(vertices_, sprite ? sprite->texture() : nullptr, world,
                                RenderLayer::UI, context.sortingOrder);
  }
}

}  // namespace engine
