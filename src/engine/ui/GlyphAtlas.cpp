/*
 * Turns glyph requests into places on square pages. Get looks the key up first; on a miss it
 * rasterises into a shared scratch bitmap, reserves a rectangle, copies the rows there and caches
 * the result. New glyphs go only to the last page, so earlier pages stop changing once another has
 * started. Each write grows the page's dirty rectangle, which accumulates until MarkUploaded
 * clears it.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Empty pixels kept right of and below every glyph so that bilinear sampling of one glyph never
// reads its neighbour.
constexpr int kGap = 1;

// An empty `a` is skipped because its zero origin would stretch the result to the page's corner.
// `b` isn't tested, so callers pass a non-empty one. {0, 0, 10, 12} and {11, 0, 8, 12} give {0, 0,
// 19, 12}.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) {
    return b;
  }
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

// Font and glyph fill separate halves of the 64 bits, as do face and size within 32 bits, so no
// field is lost before mixing. Collisions are harmless: Key's equality decides.
std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
  std::uint64_t h = (static_cast<std::uint64_t>(key.font) << 32) ^ key.glyph;
  h ^= (static_cast<std::uint64_t>(key.face) << 16 | key.pixelSize) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull);
}

// The first page must exist from the start, since Reserve reads pages_.back().
GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {
  ENGINE_ASSERT(pageSize > 0, "GlyphAtlas: the page size must be positive");
  AddPage();
}

// Growing pages_ can move the Page objects, so references to them must be taken after this call.
void GlyphAtlas::AddPage() {
  Page& page = pages_.emplace_back();
  page.data.pixels.assign(static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_),
                          0);
}

// On failure the page is left unchanged. On an empty 1024 page a 10x12 glyph opens a shelf 13 high
// and takes x 0; an 8x9 glyph then fits the same shelf at x 11.
bool GlyphAtlas::ReserveOnPage(Page& page, int width, int height, PixelRect& rect) {
  const int needWidth = width + kGap;
  const int needHeight = height + kGap;
  // Best fit: the lowest shelf that is tall enough and still has room, so that small glyphs do
  // not fill the shelves tall ones need.
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    if (shelf.height >= needHeight && shelf.usedWidth + needWidth <= pageSize_ &&
        (!best || shelf.height < best->height)) {
      best = &shelf;
    }
  }
  if (!best) {
    if (page.usedHeight + needHeight > pageSize_ || needWidth > pageSize_) {
      return false;
    }
    // A shelf's height is fixed by its first glyph, so a taller one later needs another shelf.
    best = &page.shelves.emplace_back(Shelf{page.usedHeight, needHeight, 0});
    page.usedHeight += needHeight;
  }
  rect = {best->usedWidth, best->y, width, height};
  best->usedWidth += needWidth;
  return true;
}

void GlyphAtlas::Reserve(int width, int height, int& page, PixelRect& rect) {
  if (ReserveOnPage(pages_.back(), width, height, rect)) {
    page = pageCount() - 1;
    return;
  }
  AddPage();
  Log::Info("GlyphAtlas: page {} started", pageCount() - 1);
  const bool placed = ReserveOnPage(pages_.back(), width, height, rect);
  ENGINE_ASSERT(placed, "GlyphAtlas::Reserve: a glyph that fits a page must fit an empty one");
  (void)placed;
  page = pageCount() - 1;
}

const AtlasGlyph& GlyphAtlas::Get(Font& font, GlyphId glyph, int pixelSize) {
  // The size is clamped to fit the key's 16-bit field.
  const Key key{font.id(), glyph.index, glyph.face,
                static_cast<std::uint16_t>(std::clamp(pixelSize, 0, 0xFFFF))};
  if (const auto cached = glyphs_.find(key); cached != glyphs_.end()) {
    return cached->second;
  }
  AtlasGlyph placed;
  if (!font.Rasterize(glyph, pixelSize, scratch_)) {
    // A glyph that cannot be drawn still takes room, so the text keeps its shape.
    placed.advance = 0.5f * static_cast<float>(pixelSize);
    // Failures are cached too, with page -1, so the glyph isn't rasterised again on each request.
    return glyphs_.emplace(key, placed).first->second;
  }
  placed.advance = scratch_.advance;
  placed.offset = {static_cast<float>(scratch_.left), static_cast<float>(scratch_.top)};
  const int width = scratch_.width;
  const int height = scratch_.height;
  if (width > 0 && height > 0) {
    // This test is what lets Reserve assert success on an empty page: with 1024 pages the largest
    // side is 1023. An oversized glyph keeps its advance and offset.
    if (width + kGap > pageSize_ || height + kGap > pageSize_) {
      Log::Warning("GlyphAtlas: a {}x{} glyph is larger than a {} page and is not drawn", width,
                   height, pageSize_);
    } else {
      Reserve(width, height, placed.page, placed.rect);
      // Taken after Reserve, which may have reallocated pages_.
      AtlasPage& page = pages_[placed.page].data;
      for (int row = 0; row < height; ++row) {
        std::memcpy(page.pixels.data() + static_cast<std::size_t>(placed.rect.y + row) * pageSize_ +
                        placed.rect.x,
                    scratch_.pixels.data() + static_cast<std::size_t>(row) * width,
                    static_cast<std::size_t>(width));
      }
      page.dirty = Union(page.dirty, placed.rect);
      ++page.version;
      const float size = static_cast<float>(pageSize_);
      // Coordinates lie on pixel edges: x 11 and width 8 on a 1024 page span 11/1024 to 19/1024.
      placed.uvMin = {static_cast<float>(placed.rect.x) / size,
                      static_cast<float>(placed.rect.y) / size};
      placed.uvMax = {static_cast<float>(placed.rect.x + width) / size,
                      static_cast<float>(placed.rect.y + height) / size};
    }
  }
  return glyphs_.emplace(key, placed).first->second;
}

}  // namespace engine
