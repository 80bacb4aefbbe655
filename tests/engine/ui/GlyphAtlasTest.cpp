/*
 * Puts glyphs of a system font into a GlyphAtlas and checks where they land, which requests are
 * served from the cache and when a page counts as changed. Cases hold on to the entries Get
 * returns while adding more glyphs, so the atlas must not move its entries as it grows. A page's
 * dirty rectangle gathers new glyphs until MarkUploaded empties it.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/ui/Font.h"
#include "support/SystemFontTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Edges that only touch do not overlap: a rectangle at x 0 of width 10 and one at x 10 are apart,
// since 10 < 10 is false.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class GlyphAtlasTest : public SystemFontTest {
 protected:
  const AtlasGlyph& Get(GlyphAtlas& atlas, char32_t c, int pixelSize = 24) {
    return atlas.Get(*font_, font_->FindGlyph(c), pixelSize);
  }
};

TEST_F(GlyphAtlasTest, AFullPageStartsAnotherAndGlyphsNeverOverlap) {
  GlyphAtlas atlas(64);
  const std::u32string sample = U"ABCDEFGHIJKLMNOPQRSTUVWXYZабвгдежзий你好世界点击这里";
  std::vector<const AtlasGlyph*> glyphs;
  for (char32_t c : sample) {
    glyphs.push_back(&Get(atlas, c));
  }
  EXPECT_GT(atlas.pageCount(), 1);
  const PixelRect page{0, 0, 64, 64};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    ASSERT_TRUE(glyphs[i]->drawable());
    EXPECT_TRUE(Inside(glyphs[i]->rect, page));
    // Looking only at earlier glyphs tests each pair once.
    for (std::size_t j = 0; j < i; ++j) {
      if (glyphs[i]->page == glyphs[j]->page) {
        EXPECT_FALSE(Overlap(glyphs[i]->rect, glyphs[j]->rect)) << i << " and " << j;
      }
    }
  }
}

TEST_F(GlyphAtlasTest, TheDirtyRectangleCoversNewGlyphsUntilUploaded) {
  GlyphAtlas atlas(256);
  const AtlasGlyph& a = Get(atlas, U'A');
  const AtlasGlyph& b = Get(atlas, U'Ж');
  EXPECT_TRUE(Inside(a.rect, atlas.page(0).dirty));
  EXPECT_TRUE(Inside(b.rect, atlas.page(0).dirty));

  // The coverage bytes landed inside the glyph's rectangle.
  int inked = 0;
  for (int y = a.rect.y; y < a.rect.y + a.rect.height; ++y) {
    for (int x = a.rect.x; x < a.rect.x + a.rect.width; ++x) {
      // Pixels are stored row by row, one entry each, so the page's width of 256 is the stride.
      inked += atlas.page(0).pixels[static_cast<std::size_t>(y * 256 + x)] > 0;
    }
  }
  EXPECT_GT(inked, 0);

  atlas.MarkUploaded(0);
  const std::uint64_t version = atlas.page(0).version;
  EXPECT_EQ(&Get(atlas, U'A'), &a);  // cached: same entry, nothing written
  EXPECT_TRUE(atlas.page(0).dirty.empty());
  EXPECT_EQ(atlas.page(0).version, version);

  const AtlasGlyph& c = Get(atlas, U'好');
  // Exactly the new glyph's rectangle, because the upload cleared what the first two had added.
  EXPECT_EQ(atlas.page(0).dirty, c.rect);
  EXPECT_GT(atlas.page(0).version, version);
}

TEST_F(GlyphAtlasTest, EachPixelSizeIsAGlyphOfItsOwn) {
  GlyphAtlas atlas(256);
  const AtlasGlyph& small = Get(atlas, U'W', 16);
  const AtlasGlyph& large = Get(atlas, U'W', 48);
  EXPECT_NE(&small, &large);
  // The size is three times as large; asking for more than double leaves room for rounding.
  EXPECT_GT(large.rect.width, 2 * small.rect.width);
  EXPECT_GT(large.advance, 2.0f * small.advance);
}

TEST_F(GlyphAtlasTest, SpacesAdvanceWithoutTakingRoom) {
  GlyphAtlas atlas(64);
  const AtlasGlyph& space = Get(atlas, U' ');
  EXPECT_FALSE(space.drawable());
  EXPECT_GT(space.advance, 0.0f);
  EXPECT_TRUE(atlas.page(0).dirty.empty());
}

TEST_F(GlyphAtlasTest, AGlyphLargerThanAPageIsSkippedButKeepsItsAdvance) {
  GlyphAtlas atlas(16);
  const AtlasGlyph& huge = Get(atlas, U'M', 64);
  EXPECT_FALSE(huge.drawable());
  EXPECT_GT(huge.advance, 16.0f);
  // A glyph that can never fit must not open further pages in search of room.
  EXPECT_EQ(atlas.pageCount(), 1);
}

}  // namespace
}  // namespace engine
