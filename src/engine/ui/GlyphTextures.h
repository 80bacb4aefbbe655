#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class GlyphAtlas;
struct GlyphQuad;
class Texture;

// Mirrors the pages of a glyph atlas as coverage textures and turns laid-out glyph quads into
// renderer quads, one batch per page. Only what the atlas marks dirty is copied.
class GlyphTextures {
 public:
  // Copies new glyphs into the textures and tells the atlas they are uploaded. Once per frame,
  // before drawing text.
  void Sync(GlyphAtlas& atlas);

  // Draws the quads of a laid-out text; positions are in the layout's space placed by `world`
  // (pixels for the UI layer). The tint multiplies each glyph's colour (a fading text's alpha).
  void Draw(Renderer& renderer, std::span<const GlyphQuad> quads, glm::vec4 tint,
            const glm::mat4& world, RenderLayer layer, int sortingOrder = 0);

  const std::shared_ptr<Texture>& page(int index) const { return pages_[index]; }

 private:
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<QuadVertex> scratch_;
};

}  // namespace engine
