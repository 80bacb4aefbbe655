#pragma once

#include <string>
#include <string_view>

#include "engine/ui/TextLayout.h"

namespace engine {

class Font;
class GlyphAtlas;

// A text layout that is redone only when what it was laid out from changed: the text, the font
// or a setting that moves glyphs. A text drawn unchanged every frame therefore costs a compare.
class TextCache {
 public:
  // The layout of text with these settings, laid out again only when needed.
  const TextLayout& Get(Font& font, GlyphAtlas& atlas, std::string_view text,
                        const TextSettings& settings);

  // The last layout, possibly stale; empty before the first Get.
  const TextLayout& layout() const { return layout_; }
  // Forces the next Get to lay out again (the atlas was replaced, say).
  void Invalidate() { valid_ = false; }

 private:
  TextLayout layout_;
  std::string text_;
  TextSettings settings_;
  std::uint32_t font_ = 0;
  bool valid_ = false;
};

}  // namespace engine
