#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Font.h"

namespace engine {

// A rectangle of whole pixels, x to the right and y down from a bitmap's first row.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A glyph's place in the atlas and what laying it out needs, in pixels of its raster size.
struct AtlasGlyph {
  int page = -1;  // -1 when there is nothing to draw (white space, a glyph no face holds)
  PixelRect rect;
  // Texture coordinates of the rectangle: (0, 0) is the page's first byte, uvMin the
  // bitmap's top-left corner.
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  // The bitmap's top-left corner relative to the pen on the baseline, y up.
  glm::vec2 offset{0.0f};
  float advance = 0.0f;

  bool drawable() const { return page >= 0; }
};

// One square single-channel texture of the atlas.
struct AtlasPage {
  std::vector<std::uint8_t> pixels;  // size × size coverage bytes, top row first
  // The union of everything written since the renderer last uploaded; empty when clean.
  PixelRect dirty;
  std::uint64_t version = 0;  // bumped by every write
};

// Glyphs rasterised on demand and shelf-packed into square pages, keyed by font, face, glyph
// and pixel size. A glyph once placed never moves, and looking up a placed glyph allocates
// nothing. When a page is full a new one starts; the renderer draws each quad from the page it
// names. Not thread-safe.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pageSize = 1024);

  // Rasterises and places the glyph on first use. The reference stays valid for the atlas's
  // life.
  const AtlasGlyph& Get(Font& font, GlyphId glyph, int pixelSize);

  int pageSize() const { return pageSize_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Valid until the next Get, which may add a page.
  const AtlasPage& page(int index) const { return pages_[index].data; }
  // Called by the renderer once it has uploaded the page's dirty rectangle.
  void MarkUploaded(int index) { pages_[index].data.dirty = {}; }

 private:
  struct Key {
    std::uint32_t font;
    std::uint32_t glyph;
    std::uint16_t face;
    std::uint16_t pixelSize;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Shelf {
    int y;
    int height;
    int usedWidth;
  };
  struct Page {
    AtlasPage data;
    std::vector<Shelf> shelves;
    int usedHeight = 0;
  };

  // Finds room for width × height pixels (plus the gap that keeps filtering from bleeding
  // between neighbours), starting a new page when the current one is full.
  void Reserve(int width, int height, int& page, PixelRect& rect);
  bool ReserveOnPage(Page& page, int width, int height, PixelRect& rect);
  void AddPage();

  int pageSize_;
  std::vector<Page> pages_;
  // Node-based, so references to cached glyphs survive later insertions.
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  GlyphBitmap scratch_;
};

}  // namespace engine
