#include "engine/ui/TextCache.h"

#include "engine/ui/Font.h"

namespace engine {

namespace {

// Alpha is left out on purpose: fades multiply it in when drawing, so a fading text keeps its
// layout.
bool SameLayout(const TextSettings& a, const TextSettings& b) {
  return a.pixelSize == b.pixelSize && a.unitsPerPixel == b.unitsPerPixel && a.color == b.color &&
         a.horizontal == b.horizontal && a.vertical == b.vertical && a.box == b.box &&
         a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.richText == b.richText;
}

}  // namespace

const TextLayout& TextCache::Get(Font& font, GlyphAtlas& atlas, std::string_view text,
                                 const TextSettings& settings) {
  if (valid_ && font_ == font.id() && text_ == text && SameLayout(settings_, settings)) {
    return layout_;
  }
  layout_.Layout(font, atlas, text, settings);
  text_.assign(text);  // keeps its capacity, so alternating texts stop allocating
  settings_ = settings;
  font_ = font.id();
  valid_ = true;
  return layout_;
}

}  // namespace engine
