#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/RectLayout.h"
#include "engine/ui/RichText.h"

namespace engine {

class Font;
class GlyphAtlas;
struct AtlasGlyph;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// How a text is laid out. Layout units are whatever the caller places the result in: canvas
// units for UI text, world units for text in the scene.
struct TextSettings {
  // Glyphs are rasterised at this size, in pixels.
  int pixelSize = 32;
  // Layout units per pixel: 1 for UI text drawn at canvas resolution, 1 / canvas scale when
  // rasterising at screen resolution, the world size of a pixel for text in the scene.
  float unitsPerPixel = 1.0f;
  glm::vec4 color{1.0f};  // straight RGBA; markup colours replace rgb and multiply alpha
  float alpha = 1.0f;     // multiplies every glyph's alpha
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  // The rectangle the block is aligned in, lower-left corner at the origin, in layout units.
  // A zero box centres a centre/middle aligned text on the origin (how scene labels are placed).
  glm::vec2 box{0.0f};
  // Break lines to fit box.x: between words, and between characters of Chinese and Japanese.
  bool wrap = false;
  float lineSpacing = 1.0f;  // a multiple of the font's line height
  bool richText = true;      // false shows markup literally
};

// One glyph to draw: a rectangle in layout space (y up) textured from an atlas page.
struct GlyphQuad {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};  // the texture coordinate at (min.x, max.y), the glyph's top-left
  glm::vec2 uvMax{0.0f};  // at (max.x, min.y)
  glm::vec4 color{1.0f};
  int page = 0;
};

// Lays out a UTF-8 text into glyph quads. The result lives in this object's buffers, which
// keep their capacity: laying out the same text again (every frame, say) allocates nothing,
// and neither does any text whose glyphs the atlas already holds and whose size does not
// exceed an earlier one.
class TextLayout {
 public:
  void Layout(Font& font, GlyphAtlas& atlas, std::string_view text, const TextSettings& settings);

  const std::vector<GlyphQuad>& quads() const { return quads_; }
  // The laid-out lines' extent: width of the widest line, height from the first line's
  // ascender to the last one's descender. An empty text is one empty line.
  const Rect& block() const { return block_; }
  glm::vec2 size() const { return block_.size(); }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // The visible characters of one line, the spaces it broke after included.
  std::u32string_view LineText(int line) const;
  // The visible characters after markup was taken out.
  const std::u32string& visibleText() const { return rich_.text(); }

  // The id of the link whose glyphs cover `point` (layout space), if any.
  std::optional<std::string_view> FindLink(glm::vec2 point) const;
  // Every rectangle a link covers, one per line it spans.
  struct LinkRect {
    int link;
    Rect rect;
  };
  const std::vector<LinkRect>& linkRects() const { return linkRects_; }

 private:
  struct Placed {
    const AtlasGlyph* glyph;  // null for characters that take no room (line breaks)
    float x;                  // pen position within its line, pixels
  };
  struct Line {
    int begin;
    int end;      // one past the last character, trailing spaces included
    float width;  // pixels, trailing spaces left out
  };

  void PlaceGlyphs(Font& font, GlyphAtlas& atlas, const TextSettings& settings);
  void BreakLines(const TextSettings& settings);
  void EndLine(int begin, int end);
  void Emit(Font& font, const TextSettings& settings);

  RichText rich_;
  std::vector<Placed> placed_;
  std::vector<Line> lines_;
  std::vector<GlyphQuad> quads_;
  std::vector<LinkRect> linkRects_;
  Rect block_;
};

}  // namespace engine
