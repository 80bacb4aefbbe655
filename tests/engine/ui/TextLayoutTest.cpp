/*
 * Lays out short strings with fonts found on the machine and checks the lines, glyph quads, block,
 * link rectangles and colours that result. Glyph sizes depend on the installed fonts, so expected
 * widths are measured by a layout or compared between two runs instead of being written down. A
 * test changes the shared settings, calls Layout, then reads the layout object; a second call
 * replaces the results, so values needed for comparison are saved first. Y grows upwards and the
 * box starts at the origin.
 */
#include "engine/ui/TextLayout.h"

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "support/LogCapture.h"
#include "support/SystemFontTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Gives each test a fresh atlas, settings and layout beside the font of the base fixture. Within a
// test the atlas is shared by every call, so glyphs placed by Width are there for layout_ too.
class TextLayoutTest : public SystemFontTest {
 protected:
  // Measures with a layout of its own so that layout_ stays untouched, but under settings_ as they
  // stand. Call it before setting a box and wrapping, or the result is the width of the wrapped
  // text.
  float Width(std::string_view text) {
    TextLayout measure;
    measure.Layout(*font_, atlas_, text, settings_);
    return measure.size().x;
  }

  std::vector<std::u32string> Lines(const TextLayout& layout) {
    std::vector<std::u32string> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
      std::u32string line(layout.LineText(i));
      // A line broken at a space may still hold that space at its end; dropping it lets the
      // expected lines be written without. A line of nothing but spaces comes out empty.
      while (!line.empty() && line.back() == U' ') {
        line.pop_back();
      }
      lines.push_back(line);
    }
    return lines;
  }

  GlyphAtlas atlas_;
  TextSettings settings_;
  TextLayout layout_;
};

TEST_F(TextLayoutTest, EveryScriptTheGameShowsHasAGlyphInTheAtlas) {
  const std::u32string sample = U"Hello Привет 你好";
  for (char32_t c : sample) {
    EXPECT_TRUE(font_->FindGlyph(c).found) << "U+" << std::hex << static_cast<int>(c);
  }
  layout_.Layout(*font_, atlas_, "Hello Привет 你好", settings_);
  ASSERT_EQ(layout_.quads().size(), 13u);  // every character but the two spaces
  for (const GlyphQuad& quad : layout_.quads()) {
    // Strict comparisons: a quad without area, on screen or in the atlas, would mean a glyph that
    // cannot be seen.
    EXPECT_LT(quad.min.x, quad.max.x);
    EXPECT_LT(quad.min.y, quad.max.y);
    EXPECT_LT(quad.uvMin.x, quad.uvMax.x);
    EXPECT_LT(quad.uvMin.y, quad.uvMax.y);
  }
}

TEST_F(TextLayoutTest, IconCodePointsComeFromTheIconFace) {
  const GlyphId icon = font_->FindGlyph(0xF004);  // a heart in the common icon fonts
  // Depends on the machine, so a missing icon font skips the test instead of failing it.
  if (!icon.found) {
    GTEST_SKIP() << "no icon font installed";
  }
  // Compares the font files and not only face numbers, which shows that the icon really comes from
  // a different font.
  EXPECT_NE(font_->face(icon.face).path, font_->face(font_->FindGlyph(U'A').face).path);
  // The UTF-8 bytes of U+F004.
  layout_.Layout(*font_, atlas_, "\xEF\x80\x84", settings_);
  EXPECT_EQ(layout_.quads().size(), 1u);
}

TEST_F(TextLayoutTest, AGlyphThePrimaryFaceLacksComesFromAFallback) {
  const GlyphId alef = font_->FindGlyph(0x05D0);  // Hebrew, outside the game's own scripts
  if (!alef.found) {
    GTEST_SKIP() << "no installed face holds Hebrew";
  }
  // Face 0 is the primary one, so any other file here means that a fallback supplied the letter.
  EXPECT_NE(font_->face(alef.face).path, font_->face(0).path);
  layout_.Layout(*font_, atlas_, "a\xD7\x90", settings_);
  EXPECT_EQ(layout_.quads().size(), 2u);
}

TEST_F(TextLayoutTest, ACharacterNoFaceHoldsTakesTheRoomOfTheMissingGlyph) {
  const char32_t unassigned = 0x0378;  // never assigned, so no face can hold it
  EXPECT_FALSE(font_->FindGlyph(unassigned).found);
  // The UTF-8 bytes of U+0378. Only the width is checked, since whether a missing glyph is drawn
  // is up to the font.
  layout_.Layout(*font_, atlas_, "\xCD\xB8", settings_);
  EXPECT_EQ(layout_.lineCount(), 1);
  EXPECT_GT(layout_.size().x, 0.0f);
}

TEST_F(TextLayoutTest, IllFormedUtf8IsShownAsTheReplacementCharacter) {
  layout_.Layout(*font_, atlas_, "a\xFFz", settings_);
  EXPECT_EQ(layout_.visibleText(), U"a\uFFFDz");
  // The replacement takes a quad of its own between the two letters.
  EXPECT_EQ(layout_.quads().size(), 3u);
}

// Widths differ from font to font, so a case names the text that must just fit and not a number of
// pixels.
struct WrapCase {
  const char* name;
  const char* text;
  const char* firstLine;  // the box is exactly as wide as this
  std::vector<std::u32string> lines;
};

// The second base adds parameters to a fixture that already derives from a plain test class.
class TextWrapping : public TextLayoutTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrapping, BreaksWhereTheScriptAllows) {
  const WrapCase& wrap = GetParam();
  // Width runs before the assignment and before wrap is set, so the sample is measured on a single
  // line.
  settings_.box = {Width(wrap.firstLine), 1000.0f};
  settings_.wrap = true;
  layout_.Layout(*font_, atlas_, wrap.text, settings_);
  EXPECT_EQ(Lines(layout_), wrap.lines);
  // The box is exactly as wide as the sample, so the slack lets a line that just fits exceed it by
  // a rounding error.
  EXPECT_LE(layout_.size().x, settings_.box.x + 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TextWrapping,
    testing::Values(
        WrapCase{"LatinBetweenWords", "alpha beta gamma", "alpha beta", {U"alpha beta", U"gamma"}},
        WrapCase{"CyrillicBetweenWords",
                 "Привет добрый мир",
                 "Привет добрый",
                 {U"Привет добрый", U"мир"}},
        WrapCase{"ChineseBetweenCharacters", "你好世界你好", "你好世", {U"你好世", U"界你好"}},
        // A comma may not start a line, so the character before it moves down with it.
        WrapCase{"ChineseKeepsCommaOffLineStart", "你好，世界", "你好", {U"你", U"好，", U"世界"}},
        WrapCase{"MixedScripts", "Hello 你好", "Hello 你", {U"Hello 你", U"好"}},
        WrapCase{"WordWiderThanTheBox", "abcdefgh", "abc", {U"abc", U"def", U"gh"}},
        WrapCase{"ExplicitNewlines", "a\n\nb c", "b c", {U"a", U"", U"b c"}}),
    [](const testing::TestParamInfo<WrapCase>& tested) { return std::string(tested.param.name); });

TEST_F(TextLayoutTest, WithoutWrappingOnlyNewlinesBreak) {
  // Far narrower than the text: without wrapping the line must run past the box rather than break.
  settings_.box = {10.0f, 10.0f};
  layout_.Layout(*font_, atlas_, "a long line\nsecond", settings_);
  EXPECT_EQ(Lines(layout_), (std::vector<std::u32string>{U"a long line", U"second"}));
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
  layout_.Layout(*font_, atlas_, "x\nx", settings_);
  // The same letter on both lines has the same offset from its baseline, so the difference of the
  // quads is the distance between baselines. The first line is the higher one, which makes it
  // positive.
  const float single = layout_.quads()[0].min.y - layout_.quads()[1].min.y;
  settings_.lineSpacing = 2.0f;
  layout_.Layout(*font_, atlas_, "x\nx", settings_);
  const float twice = layout_.quads()[0].min.y - layout_.quads()[1].min.y;
  EXPECT_GT(single, 0.0f);
  EXPECT_NEAR(twice, 2.0f * single, 1e-3f);
}

struct AlignCase {
  HorizontalAlign horizontal;
  VerticalAlign vertical;
};

class TextAlignment : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheBlockInTheBoxAndTheGlyphsMoveWithIt) {
  settings_.box = {300.0f, 200.0f};
  // The first pass uses the default alignment, left and top, as the reference that the second pass
  // is measured against.
  layout_.Layout(*font_, atlas_, "Align me", settings_);
  const Rect topLeft = layout_.block();
  const glm::vec2 firstQuad = layout_.quads()[0].min;
  EXPECT_FLOAT_EQ(topLeft.min.x, 0.0f);
  EXPECT_FLOAT_EQ(topLeft.max.y, 200.0f);

  settings_.horizontal = GetParam().horizontal;
  settings_.vertical = GetParam().vertical;
  layout_.Layout(*font_, atlas_, "Align me", settings_);
  const Rect block = layout_.block();
  const glm::vec2 size = block.size();
  // Alignment may move the block but must not change its width.
  EXPECT_NEAR(size.x, topLeft.size().x, 1e-3f);
  switch (GetParam().horizontal) {
    case HorizontalAlign::Left:
      EXPECT_NEAR(block.min.x, 0.0f, 1e-3f);
      break;
    case HorizontalAlign::Center:
      // Half of the box width of 300; the middle case below likewise expects half of 200.
      EXPECT_NEAR(block.min.x + 0.5f * size.x, 150.0f, 1e-3f);
      break;
    case HorizontalAlign::Right:
      EXPECT_NEAR(block.max.x, 300.0f, 1e-3f);
      break;
  }
  switch (GetParam().vertical) {
    case VerticalAlign::Top:
      EXPECT_NEAR(block.max.y, 200.0f, 1e-3f);
      break;
    case VerticalAlign::Middle:
      EXPECT_NEAR(block.min.y + 0.5f * size.y, 100.0f, 1e-3f);
      break;
    case VerticalAlign::Bottom:
      EXPECT_NEAR(block.min.y, 0.0f, 1e-3f);
      break;
  }
  // A block reported in the right place is not enough: the glyphs must have moved by the same
  // offset, or they would be drawn away from it.
  const glm::vec2 moved = layout_.quads()[0].min - firstQuad;
  EXPECT_NEAR(moved.x, block.min.x - topLeft.min.x, 1e-3f);
  EXPECT_NEAR(moved.y, block.min.y - topLeft.min.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(AllNine, TextAlignment,
                         testing::Values(AlignCase{HorizontalAlign::Left, VerticalAlign::Top},
                                         AlignCase{HorizontalAlign::Center, VerticalAlign::Top},
                                         AlignCase{HorizontalAlign::Right, VerticalAlign::Top},
                                         AlignCase{HorizontalAlign::Left, VerticalAlign::Middle},
                                         AlignCase{HorizontalAlign::Center, VerticalAlign::Middle},
                                         AlignCase{HorizontalAlign::Right, VerticalAlign::Middle},
                                         AlignCase{HorizontalAlign::Left, VerticalAlign::Bottom},
                                         AlignCase{HorizontalAlign::Center, VerticalAlign::Bottom},
                                         AlignCase{HorizontalAlign::Right, VerticalAlign::Bottom}));

TEST_F(TextLayoutTest, CentredLinesOfAWrappedBlockAreCentredEachOnItsOwn) {
  settings_.horizontal = HorizontalAlign::Center;
  // Measured while no box or wrapping is set. The box holds the two words exactly, which pushes
  // the "i" onto a second line.
  settings_.box = {Width("wide wide"), 100.0f};
  settings_.wrap = true;
  layout_.Layout(*font_, atlas_, "wide wide i", settings_);
  ASSERT_EQ(layout_.lineCount(), 2);
  const GlyphQuad& lonely = layout_.quads().back();
  // Centring goes by the advance of the glyph while the quad covers its ink, and the two need not
  // share a middle, so 2 pixels are allowed.
  EXPECT_NEAR(0.5f * (lonely.min.x + lonely.max.x), 0.5f * settings_.box.x, 2.0f);
}

TEST_F(TextLayoutTest, SceneTextScalesToWorldUnitsAroundTheOrigin) {
  settings_.horizontal = HorizontalAlign::Center;
  settings_.vertical = VerticalAlign::Middle;
  layout_.Layout(*font_, atlas_, "$12", settings_);
  const glm::vec2 pixels = layout_.size();
  // 100 pixels become one unit. The size must shrink by the same factor.
  settings_.unitsPerPixel = 0.01f;
  layout_.Layout(*font_, atlas_, "$12", settings_);
  EXPECT_NEAR(layout_.size().x, pixels.x * 0.01f, 1e-4f);
  // Min and max that cancel out mean the block is centred on the origin.
  EXPECT_NEAR(layout_.block().min.x + layout_.block().max.x, 0.0f, 1e-4f);
  EXPECT_NEAR(layout_.block().min.y + layout_.block().max.y, 0.0f, 1e-4f);
}

TEST_F(TextLayoutTest, ColourAlphaAndMarkupColoursReachTheQuads) {
  settings_.color = {0.2f, 0.4f, 0.6f, 0.8f};
  settings_.alpha = 0.5f;
  layout_.Layout(*font_, atlas_, "a<color=#FF0000>b</color>", settings_);
  ASSERT_EQ(layout_.quads().size(), 2u);
  // The text's alpha is its colour's times the separate one: 0.8 * 0.5 = 0.4. Halving is exact in
  // floats, so plain equality holds.
  EXPECT_EQ(layout_.quads()[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 0.4f));
  // The tag replaces red, green and blue, but its own alpha of 1 is still multiplied by both text
  // alphas, so fading a text fades its coloured parts too.
  EXPECT_EQ(layout_.quads()[1].color, glm::vec4(1.0f, 0.0f, 0.0f, 0.4f));
}

TEST_F(TextLayoutTest, LinksAreHiddenFromTheTextAndFoundUnderAPoint) {
  layout_.Layout(*font_, atlas_, "Read <link=https://a.example/privacy>our policy</link> now",
                 settings_);
  EXPECT_EQ(layout_.visibleText(), U"Read our policy now");
  ASSERT_EQ(layout_.linkRects().size(), 1u);
  const Rect link = layout_.linkRects()[0].rect;
  // The middle is taken from the reported rectangle because its place depends on the font.
  const glm::vec2 middle = 0.5f * (link.min + link.max);
  EXPECT_EQ(layout_.FindLink(middle), "https://a.example/privacy");

  // "Read" and "now" are outside the link, on the same line.
  const GlyphQuad& read = layout_.quads().front();
  // First and last quads belong to the "R" of "Read" and the "w" of "now".
  const GlyphQuad& now = layout_.quads().back();
  EXPECT_EQ(layout_.FindLink(0.5f * (read.min + read.max)), std::nullopt);
  EXPECT_EQ(layout_.FindLink(0.5f * (now.min + now.max)), std::nullopt);
  // Five units above the link's top edge, level with it horizontally: the height must count as
  // well.
  EXPECT_EQ(layout_.FindLink({middle.x, link.max.y + 5.0f}), std::nullopt);
}

TEST_F(TextLayoutTest, ALinkBrokenOverTwoLinesIsFoundOnBoth) {
  // The line ends inside the link, after "of", leaving "service" for the second line.
  settings_.box = {Width("see terms of"), 500.0f};
  settings_.wrap = true;
  layout_.Layout(*font_, atlas_, "see <link=terms>terms of service</link>", settings_);
  ASSERT_EQ(layout_.lineCount(), 2);
  // One rectangle per line and not one around both, which would also cover "see" and the empty
  // space after "service".
  ASSERT_EQ(layout_.linkRects().size(), 2u);
  for (const auto& [link, rect] : layout_.linkRects()) {
    EXPECT_EQ(layout_.FindLink(0.5f * (rect.min + rect.max)), "terms");
  }
  // Rectangles come in reading order, the upper line first.
  EXPECT_GT(layout_.linkRects()[0].rect.min.y, layout_.linkRects()[1].rect.min.y);
}

TEST_F(TextLayoutTest, LayingOutTheSameTextAgainReusesEveryBuffer) {
  const std::string text = "Tap <link=a>here</link> — 点击这里 — нажмите";
  layout_.Layout(*font_, atlas_, text, settings_);
  // Addresses are taken after the first call, when the buffers have grown to what this text needs.
  // The same addresses afterwards show that nothing was reallocated.
  const GlyphQuad* quads = layout_.quads().data();
  const std::size_t capacity = layout_.quads().capacity();
  const char32_t* visible = layout_.visibleText().data();
  const auto* links = layout_.linkRects().data();
  const std::uint64_t version = atlas_.page(0).version;
  // A copy, since the second call overwrites the quads in place and a reference would compare them
  // with themselves.
  const std::vector<GlyphQuad> first = layout_.quads();

  layout_.Layout(*font_, atlas_, text, settings_);
  EXPECT_EQ(layout_.quads().data(), quads);
  EXPECT_EQ(layout_.quads().capacity(), capacity);
  EXPECT_EQ(layout_.visibleText().data(), visible);
  EXPECT_EQ(layout_.linkRects().data(), links);
  EXPECT_EQ(atlas_.page(0).version, version);  // nothing rasterised twice
  ASSERT_EQ(layout_.quads().size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(layout_.quads()[i].min, first[i].min);
  }
}

TEST(TextLayoutWithoutFonts, LogsOnceAndLaysOutEmptyGlyphs) {
  // Declared outside the block so that the font outlives the log capture, which covers opening
  // only.
  std::shared_ptr<Font> font;
  {
    LogCapture log;
    font = Font::Open({{{"no/such/font.ttf", 0}}, {}});
    // Exactly one error, however many characters go without a glyph later.
    ASSERT_EQ(std::count(log.levels().begin(), log.levels().end(), LogLevel::Error), 1);
    EXPECT_TRUE(log.Logged("no face"));
  }

  GlyphAtlas atlas(64);
  TextLayout layout;
  TextSettings settings;
  layout.Layout(*font, atlas, "Hi 你好\nagain", settings);
  // Nothing can be drawn, yet the newline still breaks the line and the text keeps a size, so
  // whatever is arranged around it does not collapse.
  EXPECT_TRUE(layout.quads().empty());
  EXPECT_EQ(layout.lineCount(), 2);
  EXPECT_GT(layout.size().x, 0.0f);  // missing glyphs still take room
  EXPECT_GT(layout.size().y, 0.0f);
}

}  // namespace
}  // namespace engine
