/*
 * Turns marked-up text into positioned glyph quads and link rectangles in three passes that share
 * the member buffers. After parsing, PlaceGlyphs looks up a glyph for each visible character,
 * BreakLines gives each one a pen position and splits the text into lines, and Emit aligns the
 * lines and writes the output. The passes must run in that order, and one character index
 * addresses the text, the styles and placed_ alike. Positions stay in pixels until Emit multiplies
 * them by unitsPerPixel.
 */
#include "engine/ui/TextLayout.h"

#include "engine/core/Assert.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace engine {

namespace {

// The no-break space U+00A0 is not listed, so it offers no break between Latin words.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// Characters of scripts written without spaces, where a line may break between any two.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool OneOf(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

// Closing punctuation never starts a line and opening punctuation never ends one, so that a
// wrapped Chinese sentence does not leave "，" or "）" alone at the start of a line.
bool NoBreakBefore(char32_t c) {
  return OneOf(c, U"，。、；：！？）」』】》〉〕…ー々）］｝,.;:!?)]}%");
}
bool NoBreakAfter(char32_t c) {
  return OneOf(c, U"（「『【《〈〔（［｛([{");
}

// A run of spaces stays with the line before it: the break comes after its last space, just before
// the next word.
bool BreakAllowedBetween(char32_t before, char32_t after) {
  if (IsSpace(after)) {
    return false;
  }
  if (IsSpace(before)) {
    return true;
  }
  return (IsCjk(before) || IsCjk(after)) && !NoBreakBefore(after) && !NoBreakAfter(before);
}

// Line breaks and other control characters take no room and are not drawn.
bool TakesNoRoom(char32_t c) {
  return c < 0x20 ? c != U'\t' : (c >= 0x7F && c <= 0x9F);
}

// The result is negative when the content is wider than the box: a width of 120 centred in 100
// starts at -10 and spills equally on both sides.
float AlignedLeft(HorizontalAlign align, float box, float width) {
  switch (align) {
    case HorizontalAlign::Left:
      return 0.0f;
    case HorizontalAlign::Center:
      return 0.5f * (box - width);
    case HorizontalAlign::Right:
      return box - width;
  }
  return 0.0f;
}

// Gives the y of the block's top edge, with y up: a height of 40 in the middle of a box of 100 has
// its top at 70 and its bottom at 30.
float AlignedTop(VerticalAlign align, float box, float height) {
  switch (align) {
    case VerticalAlign::Top:
      return box;
    case VerticalAlign::Middle:
      return 0.5f * (box + height);
    case VerticalAlign::Bottom:
      return height;
  }
  return box;
}

}  // namespace

void TextLayout::Layout(Font& font, GlyphAtlas& atlas, std::string_view text,
                        const TextSettings& settings) {
  ENGINE_ASSERT(settings.unitsPerPixel > 0.0f && settings.pixelSize > 0,
                "TextLayout::Layout: pixel size and units per pixel must be positive");
  rich_.Parse(text, settings.richText);
  PlaceGlyphs(font, atlas, settings);
  BreakLines(settings);
  Emit(font, settings);
}

void TextLayout::PlaceGlyphs(Font& font, GlyphAtlas& atlas, const TextSettings& settings) {
  // One entry is added per character, even for those without a glyph, to keep the indices aligned.
  // The later passes read these pointers, so the atlas must not move earlier glyphs while this
  // loop adds more.
  placed_.clear();
  for (char32_t c : rich_.text()) {
    const AtlasGlyph* glyph = nullptr;
    if (!TakesNoRoom(c)) {
      // A tab is drawn as a space: faces rarely hold a glyph for it.
      glyph = &atlas.Get(font, font.FindGlyph(c == U'\t' ? U' ' : c), settings.pixelSize);
    }
    placed_.push_back({glyph, 0.0f});
  }
}

void TextLayout::BreakLines(const TextSettings& settings) {
  lines_.clear();
  const std::u32string& text = rich_.text();
  const int count = static_cast<int>(text.size());
  // A little slack, so that a text measured to fit its box exactly does not wrap from rounding.
  const float maxWidth = settings.wrap ? settings.box.x / settings.unitsPerPixel + 0.01f
                                       : std::numeric_limits<float>::infinity();
  int lineBegin = 0;
  int lastBreak = -1;  // where the current line would break, or -1 when it cannot
  float pen = 0.0f;
  for (int i = 0; i < count; ++i) {
    const char32_t c = text[i];
    // The line break belongs to neither line. A text that ends in one therefore gets an empty last
    // line from the final EndLine.
    if (c == U'\n') {
      placed_[i].x = pen;
      EndLine(lineBegin, i);
      lineBegin = i + 1;
      lastBreak = -1;
      pen = 0.0f;
      continue;
    }
    const float advance = placed_[i].glyph ? placed_[i].glyph->advance : 0.0f;
    if (i > lineBegin && BreakAllowedBetween(text[i - 1], c)) {
      lastBreak = i;
    }
    // Spaces may hang past the edge without wrapping. Requiring i > lineBegin leaves at least one
    // character on each line, even in a box narrower than a glyph.
    if (i > lineBegin && !IsSpace(c) && pen + advance > maxWidth) {
      // Break at the last opportunity; a word wider than the box breaks where it overflows.
      const int breakAt = lastBreak > lineBegin ? lastBreak : i;
      EndLine(lineBegin, breakAt);
      // Characters already placed after the break move to the new line. With advances of 10 and a
      // limit of 45, the last b of "aa bb" would end at 50, so the line breaks at index 3: the
      // first b moves from 30 to 0 and the pen from 40 to 10. The shift must be read before the
      // loop, which overwrites that position.
      const float shift = breakAt < i ? placed_[breakAt].x : pen;
      for (int j = breakAt; j < i; ++j) {
        placed_[j].x -= shift;
      }
      pen -= shift;
      lineBegin = breakAt;
      lastBreak = -1;
    }
    placed_[i].x = pen;
    pen += advance;
  }
  EndLine(lineBegin, count);
}

void TextLayout::EndLine(int begin, int end) {
  float width = 0.0f;
  const std::u32string& text = rich_.text();
  // Searches back for the last character that is not a space, so trailing spaces do not push
  // centred or right-aligned lines aside. A line without one has width 0.
  for (int j = end - 1; j >= begin; --j) {
    if (placed_[j].glyph && !IsSpace(text[j])) {
      width = placed_[j].x + placed_[j].glyph->advance;
      break;
    }
  }
  lines_.push_back({begin, end, width});
}

void TextLayout::Emit(Font& font, const TextSettings& settings) {
  quads_.clear();
  linkRects_.clear();
  const float unit = settings.unitsPerPixel;
  // The box is converted to pixels to match the glyph advances and font metrics.
  const glm::vec2 box = settings.box / unit;
  const FontMetrics metrics = font.Metrics(settings.pixelSize);
  const float lineAdvance = metrics.lineHeight * settings.lineSpacing;
  // BreakLines always leaves at least one line, so size() - 1 cannot wrap around. The descender is
  // negative below the baseline, so subtracting it adds to the height.
  const float height =
      metrics.ascender - metrics.descender + static_cast<float>(lines_.size() - 1) * lineAdvance;
  float width = 0.0f;
  for (const Line& line : lines_) {
    width = std::max(width, line.width);
  }
  const float top = AlignedTop(settings.vertical, box.y, height);
  const float blockLeft = AlignedLeft(settings.horizontal, box.x, width);
  block_ = {glm::vec2(blockLeft, top - height) * unit, glm::vec2(blockLeft + width, top) * unit};

  const std::vector<RichText::Style>& styles = rich_.styles();
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const float baseline = top - metrics.ascender - static_cast<float>(l) * lineAdvance;
    // Each line is aligned by its own width; blockLeft above uses the widest line and serves only
    // the block's extent.
    const float left = AlignedLeft(settings.horizontal, box.x, line.width);
    for (int j = line.begin; j < line.end; ++j) {
      const AtlasGlyph* glyph = placed_[j].glyph;
      if (!glyph) {
        continue;
      }
      const float x = left + placed_[j].x;
      const RichText::Style style = styles[j];
      if (style.link != RichText::kNone) {
        // Neighbouring characters of one link on one line share a rectangle.
        const float right = x + glyph->advance;
        // The check on line.begin comes before styles[j - 1] is read and starts a new rectangle on
        // every line, so a link wrapped over two lines gets two.
        if (!linkRects_.empty() && linkRects_.back().link == style.link && j > line.begin &&
            styles[j - 1].link == style.link) {
          linkRects_.back().rect.max.x = right * unit;
        } else {
          linkRects_.push_back({style.link,
                                {glm::vec2(x, baseline + metrics.descender) * unit,
                                 glm::vec2(right, baseline + metrics.ascender) * unit}});
        }
      }
      // Skipped only after the link step, so a space inside a link still belongs to its clickable
      // area.
      if (!glyph->drawable()) {
        continue;
      }
      glm::vec4 color = settings.color;
      if (style.color != RichText::kNone) {
        const glm::vec4& markup = rich_.colors()[style.color];
        color = glm::vec4(markup.x, markup.y, markup.z, color.w * markup.w);
      }
      color.w *= settings.alpha;
      // offset.y leads from the baseline up to the bitmap's top edge; the quad's lower edge is the
      // bitmap's height below that.
      const glm::vec2 topLeft(x + glyph->offset.x, baseline + glyph->offset.y);
      const glm::vec2 extent(static_cast<float>(glyph->rect.width),
                             static_cast<float>(glyph->rect.height));
      quads_.push_back({glm::vec2(topLeft.x, topLeft.y - extent.y) * unit,
                        glm::vec2(topLeft.x + extent.x, topLeft.y) * unit, glyph->uvMin,
                        glyph->uvMax, color, glyph->page});
    }
  }
}

// The view points into this object's text, so the next Layout invalidates it.
std::u32string_view TextLayout::LineText(int line) const {
  ENGINE_ASSERT(line >= 0 && line < lineCount(), "TextLayout::LineText: line index out of range");
  const Line& range = lines_[line];
  return std::u32string_view(rich_.text())
      .substr(static_cast<std::size_t>(range.begin),
              static_cast<std::size_t>(range.end - range.begin));
}

// The point is measured from the box's lower-left corner, in layout units. Where rectangles
// overlap, the one laid out first wins.
std::optional<std::string_view> TextLayout::FindLink(glm::vec2 point) const {
  for (const LinkRect& link : linkRects_) {
    if (link.rect.Contains(point)) {
      return rich_.linkId(link.link);
    }
  }
  return std::nullopt;
}

}  // namespace engine
