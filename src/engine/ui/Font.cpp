/*
 * Finds font files through fontconfig, opens them with FreeType and turns code points into glyph
 * bitmaps. FindSystem picks the files and passes them to Open, which opens the primary and icon
 * faces and leaves the other text faces pending until a lookup needs them. FindGlyph yields a
 * GlyphId holding a face number and a glyph index, which Rasterize uses on the same font. When no
 * face opens, the font object still exists and works without glyphs.
 */
#include "engine/ui/Font.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// The private use area of the basic plane, and planes 15 and 16. Icon fonts commonly place their
// glyphs here.
bool IsPrivateUse(char32_t codePoint) {
  return (codePoint >= 0xE000 && codePoint <= 0xF8FF) ||
         (codePoint >= 0xF0000 && codePoint <= 0x10FFFD);
}

// FreeType measures in 26.6 fixed point, 64 units to the pixel: 96 becomes 1.5.
float FromFixed(FT_Pos value) {
  return static_cast<float>(value) / 64.0f;
}

// Ids start at 1 and the counter is atomic, so fonts created on different threads still get
// different ids.
std::uint32_t NextFontId() {
  static std::atomic<std::uint32_t> next{1};
  return next++;
}

}  // namespace

struct Font::Impl {
  struct OpenFace {
    FontFace file;
    FaceHandle face;
    int pixelSize = 0;  // the size last set on the face, so it is set only when it changes
  };

  // Faces hold a reference to the library, so the library is declared first and outlives them.
  LibraryHandle library;
  // [0] is the primary face (when any opened); the icon face and opened fallbacks follow.
  // Only ever appended to, so the face numbers in handed-out GlyphIds stay valid.
  std::vector<OpenFace> faces;
  // Index into faces, or -1 when there is no icon face; InFace treats -1 as a miss.
  int iconFace = -1;
  // Text files after the primary, in order of preference, not opened until a character is missing
  // from the open faces.
  std::vector<FontFace> pendingFallbacks;
  // The next pending file to try. It moves past files that fail to open as well, so none is tried
  // twice.
  std::size_t nextFallback = 0;
  // Remembers misses as well as hits, so an unsupported character searches the faces only once.
  std::unordered_map<char32_t, GlyphId> glyphs;

  // Returns the number of the new face, or -1 on failure, which leaves faces unchanged.
  int OpenOne(const FontFace& file) {
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Face(library.get(), file.path.c_str(), file.index, &face)) {
      Log::Warning("Font: cannot open face {} of {} (FreeType error {})", file.index, file.path,
                   error);
      return -1;
    }
    // Lookups pass Unicode code points, so the face's Unicode table has to be the selected one.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    faces.push_back({file, FaceHandle(face)});
    return static_cast<int>(faces.size()) - 1;
  }

  // The size is state of the shared face: the result holds the requested size only until the next
  // call with another size for the same face.
  FT_Face Sized(int face, int pixelSize) {
    OpenFace& open = faces[face];
    if (open.pixelSize != pixelSize) {
      // A width of 0 tells FreeType to use the height for both.
      FT_Set_Pixel_Sizes(open.face.get(), 0, static_cast<FT_UInt>(pixelSize));
      open.pixelSize = pixelSize;
    }
    return open.face.get();
  }

  std::optional<GlyphId> InFace(int face, char32_t codePoint) const {
    if (face < 0) {
      return std::nullopt;
    }
    const FT_UInt index = FT_Get_Char_Index(faces[face].face.get(), codePoint);
    // FreeType returns index 0 for a character the face lacks.
    if (index == 0) {
      return std::nullopt;
    }
    return GlyphId{static_cast<std::uint16_t>(face), index, true};
  }

  // Private use characters try the icon face first, others try it last, so an icon font that also
  // holds letters does not take over ordinary text. Between the two come the open text faces in
  // order, then the pending fallbacks, opened one by one until one has the character. Those opened
  // on the way stay open for later lookups.
  GlyphId Lookup(char32_t codePoint) {
    if (IsPrivateUse(codePoint)) {
      if (auto found = InFace(iconFace, codePoint)) {
        return *found;
      }
    }
    for (int face = 0; face < static_cast<int>(faces.size()); ++face) {
      if (face == iconFace) {
        continue;
      }
      if (auto found = InFace(face, codePoint)) {
        return *found;
      }
    }
    while (nextFallback < pendingFallbacks.size()) {
      // OpenOne may return -1, which InFace turns into a miss, so a broken file just moves the
      // loop on.
      if (auto found = InFace(OpenOne(pendingFallbacks[nextFallback++]), codePoint)) {
        return *found;
      }
    }
    if (auto found = InFace(iconFace, codePoint)) {
      return *found;
    }
    return GlyphId{};
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)), id_(NextFontId()) {}

Font::~Font() = default;

// Never returns null: if FreeType does not start or no file opens, the font has no faces and its
// lookups give the default GlyphId.
std::shared_ptr<Font> Font::Open(const FontFiles& files) {
  auto impl = std::make_unique<Impl>();
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library)) {
    Log::Error("Font: FreeType did not start (error {}); texts will have no glyphs", error);
    return std::shared_ptr<Font>(new Font(std::move(impl)));
  }
  impl->library.reset(library);

  std::size_t next = 0;
  // Stops at the first text file that opens. If file 0 is broken and file 1 opens, file 1 becomes
  // face 0 and files from 2 on become the fallbacks.
  while (next < files.text.size() && impl->faces.empty()) {
    impl->OpenOne(files.text[next++]);
  }
  impl->pendingFallbacks.assign(files.text.begin() + static_cast<std::ptrdiff_t>(next),
                                files.text.end());
  // Opened now and not on demand, because Lookup needs its number to try it first for icons and to
  // skip it among the text faces.
  if (!files.icons.path.empty()) {
    impl->iconFace = impl->OpenOne(files.icons);
  }
  if (impl->faces.empty()) {
    Log::Error("Font: no face could be opened; texts will have no glyphs");
  }
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

namespace {

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using ConfigHandle = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;
using CharSetHandle = std::unique_ptr<FcCharSet, CharSetDeleter>;
using FontSetHandle = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Returns nothing for a pattern without a file. The index picks a face within a collection file
// and stays 0 if the pattern has none.
std::optional<FontFace> FileOf(const FcPattern* pattern) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) {
    return std::nullopt;
  }
  int index = 0;
  FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
  return FontFace{reinterpret_cast<const char*>(file), index};
}

// Builds a pattern ready for FcFontSort or FcFontMatch, both of which expect the two substitution
// steps to have run.
PatternHandle Request(FcConfig* config, const std::string& family, const FcCharSet* needed) {
  PatternHandle pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  // A family string that does not parse falls back to an empty pattern, so the character set and
  // the defaults still steer the choice.
  if (!pattern) {
    pattern.reset(FcPatternCreate());
  }
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, needed);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The sorted candidates, the best coverage of `needed` first; the rest keep fontconfig's order,
// which already drops fonts that add no coverage over the ones before them.
std::vector<FontFace> TextFaces(FcConfig* config, const FontQuery& query) {
  CharSetHandle needed(FcCharSetCreate());
  for (char32_t c : query.mustCover) {
    // Spaces are left out so that they count neither toward coverage nor toward the warning.
    // Repeated characters count once, as this is a set.
    if (c != U' ') {
      FcCharSetAddChar(needed.get(), c);
    }
  }
  const PatternHandle pattern = Request(config, query.family, needed.get());
  FcResult result = FcResultNoMatch;
  const FontSetHandle sorted(FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
  std::vector<FontFace> faces;
  if (!sorted) {
    return faces;
  }
  const FcChar32 wanted = FcCharSetCount(needed.get());
  int best = -1;
  FcChar32 bestCount = 0;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcBool scalable = FcTrue;
    FcPatternGetBool(sorted->fonts[i], FC_SCALABLE, 0, &scalable);
    const auto file = FileOf(sorted->fonts[i]);
    // The pattern only prefers scalable fonts, so the sorted list may still hold others; they are
    // dropped here.
    if (!scalable || !file) {
      continue;
    }
    FcCharSet* coverage = nullptr;
    FcChar32 count = 0;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &coverage) == FcResultMatch) {
      count = FcCharSetIntersectCount(needed.get(), coverage);
    }
    // Strictly greater, so of two faces with equal coverage the one fontconfig ranked higher stays
    // ahead. best indexes faces, not the sorted set, since entries may have been skipped.
    if (best < 0 || count > bestCount) {
      best = static_cast<int>(faces.size());
      bestCount = count;
    }
    faces.push_back(*file);
  }
  if (best > 0) {
    // Moves the best face to the front without disturbing the order of the others: with best = 2,
    // A B C D becomes C A B D.
    std::rotate(faces.begin(), faces.begin() + best, faces.begin() + best + 1);
  }
  if (!faces.empty() && bestCount < wanted) {
    Log::Warning("Font: no face holds all {} required characters; {} holds {}, fallbacks fill in",
                 wanted, faces.front().path, bestCount);
  }
  return faces;
}

// FcFontMatch returns the nearest font even when the family is not installed, so the match counts
// only if it really holds the probe character. An empty path means no icon face, and Open then
// skips it.
FontFace IconFace(FcConfig* config, const FontQuery& query) {
  CharSetHandle needed(FcCharSetCreate());
  FcCharSetAddChar(needed.get(), query.iconProbe);
  const PatternHandle pattern = Request(config, query.iconFamily, needed.get());
  FcResult result = FcResultNoMatch;
  const PatternHandle match(FcFontMatch(config, pattern.get(), &result));
  FcCharSet* coverage = nullptr;
  if (match && FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &coverage) == FcResultMatch &&
      FcCharSetHasChar(coverage, query.iconProbe)) {
    if (auto file = FileOf(match.get())) {
      return *file;
    }
  }
  Log::Warning("Font: no icon face \"{}\" found; icon glyphs will be boxes", query.iconFamily);
  return {};
}

}  // namespace

// If the fontconfig setup cannot be loaded, both lists stay empty and the result is a font without
// faces.
std::shared_ptr<Font> Font::FindSystem(const FontQuery& query) {
  FontFiles files;
  if (const ConfigHandle config(FcInitLoadConfigAndFonts()); config) {
    files.text = TextFaces(config.get(), query);
    files.icons = IconFace(config.get(), query);
  }
  if (files.text.empty()) {
    Log::Error("Font: fontconfig found no scalable font for \"{}\"; texts will have no glyphs",
               query.family);
  } else {
    Log::Info("Font: primary face {}, {} fallbacks, icons {}", files.text.front().path,
              files.text.size() - 1, files.icons.path.empty() ? "none" : files.icons.path);
  }
  return Open(files);
}

// May open fallback files on the first request for a character; later requests are answered from
// the cache.
GlyphId Font::FindGlyph(char32_t codePoint) {
  if (const auto cached = impl_->glyphs.find(codePoint); cached != impl_->glyphs.end()) {
    return cached->second;
  }
  const GlyphId glyph = impl_->faces.empty() ? GlyphId{} : impl_->Lookup(codePoint);
  impl_->glyphs.emplace(codePoint, glyph);
  return glyph;
}

// Lines are spaced by the primary face alone, whatever fallbacks the text uses.
FontMetrics Font::Metrics(int pixelSize) {
  const auto size = static_cast<float>(pixelSize);
  if (impl_->faces.empty()) {
    // Proportions of a typical sans-serif face, so that an empty font still spaces its lines.
    return {0.8f * size, -0.2f * size, 1.2f * size};
  }
  const FT_Size_Metrics& metrics = impl_->Sized(0, pixelSize)->size->metrics;
  const float ascender = FromFixed(metrics.ascender);
  const float descender = FromFixed(metrics.descender);
  // The line height is never less than the ascender to descender span: with 15, -4 and a height of
  // 18, the result is 19.
  return {ascender, descender, std::max(FromFixed(metrics.height), ascender - descender)};
}

// False means that nothing could be loaded. True may still come with no pixels, in which case only
// the advance matters.
bool Font::Rasterize(GlyphId glyph, int pixelSize, GlyphBitmap& out) {
  // Cleared up front because callers may reuse the bitmap; a failed call must not leave the
  // previous glyph in it.
  out.width = out.height = out.left = out.top = 0;
  out.advance = 0.0f;
  out.pixels.clear();
  if (glyph.face >= impl_->faces.size() || pixelSize <= 0) {
    return false;
  }
  FT_Face face = impl_->Sized(glyph.face, pixelSize);
  // Outlines are preferred over embedded bitmaps so that every size renders alike; faces made
  // only of bitmaps still load through the second call.
  if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0 &&
      FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER) != 0) {
    return false;
  }
  // The slot belongs to the face and is overwritten by its next load, so everything needed is
  // copied out.
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.advance = FromFixed(slot->advance.x);
  const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!gray && !mono) {
    return true;  // colour bitmaps are not drawn; the pen still advances
  }
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  // FreeType may pad its rows, so the source advances by the pitch while the output is packed at
  // exactly width bytes per row.
  const int stride = std::abs(bitmap.pitch);
  for (int row = 0; row < out.height; ++row) {
    // A negative pitch stores the bottom row first.
    const int memoryRow = bitmap.pitch >= 0 ? row : out.height - 1 - row;
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(memoryRow) * stride;
    std::uint8_t* target = out.pixels.data() + static_cast<std::ptrdiff_t>(row) * out.width;
    for (int x = 0; x < out.width; ++x) {
      // Mono bitmaps hold eight pixels per byte, the leftmost in the highest bit: x = 10 reads
      // byte 1, shifted right by 5. Set bits become 255, so both formats come out as 8-bit
      // coverage.
      target[x] = gray ? source[x] : ((source[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0);
    }
  }
  return true;
}

bool Font::hasFaces() const {
  return !impl_->faces.empty();
}

// The reference points into the face list, which FindGlyph can grow by opening a fallback, so it
// should not be kept across such a call.
const FontFace& Font::face(int face) const {
  ENGINE_ASSERT(face >= 0 && face < static_cast<int>(impl_->faces.size()),
                "Font::face: face number out of range; take it from a GlyphId of this font");
  return impl_->faces[face].file;
}

}  // namespace engine
