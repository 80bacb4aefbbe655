/*
 * Registers with the UI system while enabled and draws in two steps: Prepare brings the cached
 * layout up to date, then Submit draws its quads. Prepare must come first.
 */
#include "engine/ui/WorldText.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/GlyphTextures.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void WorldText::OnEnable() {
  UiSystem::Add(this);
}

void WorldText::OnDisable() {
  UiSystem::Remove(this);
}

void WorldText::Prepare() {
  TextSettings settings;
  // At least 1, since the next line divides by it.
  settings.pixelSize = std::max(1, fontSize);
  settings.unitsPerPixel = characterSize / static_cast<float>(settings.pixelSize);
  // Laid out opaque; Submit applies the alpha as a tint, so a fade leaves these settings
  // unchanged.
  settings.color = {color.x, color.y, color.z, 1.0f};
  settings.horizontal = horizontal;
  settings.vertical = vertical;
  settings.richText = richText;
  cache_.Get(UiSystem::font(), UiSystem::atlas(), text, settings);
}

void WorldText::Submit(Renderer& renderer, GlyphTextures& glyphs) const {
  glyphs.Draw(renderer, cache_.layout().quads(), {1.0f, 1.0f, 1.0f, color.w},
              transform().localToWorldMatrix(), RenderLayer::Transparent, sortingOrder);
}

}  // namespace engine
