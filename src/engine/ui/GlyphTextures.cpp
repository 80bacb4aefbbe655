/*
 * Carries glyph pixels from the atlas to textures and draws text from them. Sync keeps one texture
 * per atlas page at the same index, which is how Draw finds the texture for a quad's page. It has
 * to run after layout has placed new glyphs and before Draw, which passes over quads whose page
 * has no texture yet.
 */
#include "engine/ui/GlyphTextures.h"

#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

namespace engine {

void GlyphTextures::Sync(GlyphAtlas& atlas) {
  const int size = atlas.pageSize();
  for (int index = 0; index < atlas.pageCount(); ++index) {
    const AtlasPage& source = atlas.page(index);
    // Pages are only ever appended, so a missing texture is always the next one.
    if (static_cast<std::size_t>(index) == pages_.size()) {
      pages_.push_back(std::make_shared<Texture>(size, size, TextureFormat::Alpha8));
    }
    if (source.dirty.empty())
      continue;
    const PixelRect& dirty = source.dirty;
    // Index of the region's first byte; its rows lie `size` bytes apart. Dirty x 11, y 2 on a 1024
    // page starts at 2059.
    const auto offset = static_cast<std::size_t>(dirty.y) * static_cast<std::size_t>(size) +
                        static_cast<std::size_t>(dirty.x);
    pages_[static_cast<std::size_t>(index)]->SetRegion(dirty.x, dirty.y, dirty.width, dirty.height,
                                                       std::span(source.pixels).subspan(offset),
                                                       size);
    atlas.MarkUploaded(index);
  }
}

void GlyphTextures::Draw(Renderer& renderer, std::span<const GlyphQuad> quads, glm::vec4 tint,
                         const glm::mat4& world, RenderLayer layer, int sortingOrder) {
  // Every page scans all quads, so batches follow page order, not text order. A page of -1 becomes
  // a huge unsigned value and matches none.
  for (std::size_t page = 0; page < pages_.size(); ++page) {
    scratch_.clear();
    for (const GlyphQuad& quad : quads) {
      if (static_cast<std::size_t>(quad.page) != page)
        continue;
      const glm::vec4 color = quad.color * tint;
      // The atlas counts v down from its first row; textures count it up from the bottom.
      const float top = 1.0f - quad.uvMin.y;
      // A glyph with v from 0.25 to 0.5 in the atlas gets top 0.75 and bottom 0.5.
      const float bottom = 1.0f - quad.uvMax.y;
      scratch_.push_back({{quad.min.x, quad.min.y, 0.0f}, {quad.uvMin.x, bottom}, color});
      scratch_.push_back({{quad.min.x, quad.max.y, 0.0f}, {quad.uvMin.x, top}, color});
      scratch_.push_back({{quad.max.x, quad.max.y, 0.0f}, {quad.uvMax.x, top}, color});
      scratch_.push_back({{quad.max.x, quad.min.y, 0.0f}, {quad.uvMax.x, bottom}, color});
    }
    if (!scratch_.empty()) {
      renderer.DrawQuads(scratch_, pages_[page], world, layer, sortingOrder);
    }
  }
}

}  // namespace engine
