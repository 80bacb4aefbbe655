#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One face inside a font file (collections such as .ttc hold several).
struct FontFace {
  std::string path;
  int index = 0;
};

// The faces a Font draws with. Desktop builds find them with FindSystem; a platform without
// a font service (Android) lists the files it ships.
struct FontFiles {
  // The primary face first, then the fallbacks in the order they are tried for a missing glyph.
  std::vector<FontFace> text;
  // Private-use code points (where icon fonts put their glyphs) are looked up here first.
  // An empty path means no icon face.
  FontFace icons;
};

// What FindSystem asks the system's font service for.
struct FontQuery {
  std::string family = "sans-serif";
  // The primary face is the first candidate that holds every one of these characters, so that
  // each language the game is translated into draws from one face.
  std::u32string mustCover = U"Hello Привет 你好";
  std::string iconFamily = "FontAwesome";
  // A code point the icon face must hold; U+F000 is the first icon of the common icon fonts.
  char32_t iconProbe = 0xF000;
};

// A glyph of one of a Font's faces. `found` is false for a code point no face holds; such a
// glyph is the primary face's "missing glyph" box (index 0), or nothing at all when the font
// has no face.
struct GlyphId {
  std::uint16_t face = 0;
  std::uint32_t index = 0;
  bool found = false;

  friend bool operator==(const GlyphId&, const GlyphId&) = default;
};

// Vertical metrics of the primary face at a pixel size, in pixels, y up from the baseline.
struct FontMetrics {
  float ascender = 0.0f;
  float descender = 0.0f;  // below the baseline, so negative
  float lineHeight = 0.0f;
};

// A rendered glyph: `pixels` holds width × height coverage bytes, top row first. `left` and
// `top` place the bitmap's top-left corner relative to the pen on the baseline (y up);
// `advance` moves the pen, in pixels.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  float advance = 0.0f;
  std::vector<std::uint8_t> pixels;
};

// A set of faces that together cover every character the game shows: the primary face, a
// fallback chain opened only when a glyph is missing from the faces before it, and an icon face.
// Shared by every text that uses it (an asset); it is not thread-safe.
class Font {
 public:
  // Asks fontconfig for faces. Never fails: when nothing is found the reason is logged and the
  // returned font has no face, so texts lay out with empty glyphs instead of stopping the game.
  static std::shared_ptr<Font> FindSystem(const FontQuery& query = {});
  // Opens the listed faces; files that cannot be opened are logged and skipped.
  static std::shared_ptr<Font> Open(const FontFiles& files);

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  // Cached per code point after the first call, so repeated lookups neither allocate nor touch
  // the fallback chain again.
  GlyphId FindGlyph(char32_t codePoint);
  FontMetrics Metrics(int pixelSize);
  // Renders into `out`, reusing its buffer. False (and `out` empty, advance 0) when the glyph
  // cannot be drawn at all.
  bool Rasterize(GlyphId glyph, int pixelSize, GlyphBitmap& out);

  // Distinguishes fonts that share one glyph atlas.
  std::uint32_t id() const { return id_; }
  bool hasFaces() const;
  // The file of a face, for log lines and tests.
  const FontFace& face(int face) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  std::uint32_t id_;
};

}  // namespace engine
