/*
 * Feeds UTF-8 source to RichText::Parse and checks the code points and styles that come out. One
 * call fills the visible text, a style for each visible character, and the colour and link tables
 * that the styles point into by index, with kNone where no tag applies. The decoding cases switch
 * markup off so that the UTF-8 step is tested alone; the others go through the tags.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The expected counts follow one rule: bytes that begin a valid sequence but break off share one
// replacement, and a byte that cannot continue starts afresh. E4 BD is a good beginning and gives
// one; in ED A0 80 the A0 may not follow ED, so the three bytes give three.
struct DecodeCase {
  const char* name;
  // Built from a plain literal, so a case holding a zero byte would be cut short there unless
  // given a length.
  std::string utf8;
  std::u32string expected;
};

class RichTextDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(RichTextDecoding, IllFormedSequencesBecomeOneReplacementEach) {
  RichText rich;
  rich.Parse(GetParam().utf8, false);
  EXPECT_EQ(rich.text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, RichTextDecoding,
    testing::Values(DecodeCase{"WellFormed", "Hi Привет 你好 \xF0\x9F\x98\x80",
                               U"Hi Привет 你好 \U0001F600"},
                    DecodeCase{"StrayContinuation", "a\x80z", U"a\uFFFDz"},
                    DecodeCase{"InvalidLead", "a\xFF\xFEz", U"a\uFFFD\uFFFDz"},
                    DecodeCase{"TruncatedAtEnd", "a\xE4\xBD", U"a\uFFFD"},
                    // The byte that breaks a sequence starts the next one, so 'z' survives.
                    DecodeCase{"TruncatedBeforeAscii", "\xE4\xBDz", U"\uFFFDz"},
                    DecodeCase{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"AboveMaximum", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<DecodeCase>& tested) {
      return std::string(tested.param.name);
    });

// A tag is taken out only when it is complete and well formed. A missing '>', an unknown name or
// bad hex digits leave its characters in the text.
struct MarkupCase {
  const char* name;
  std::string source;
  std::u32string visible;
};

class RichTextMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkup, KnownTagsAreTakenOutAndOthersStayVisible) {
  RichText rich;
  rich.Parse(GetParam().source);
  EXPECT_EQ(rich.text(), GetParam().visible);
  // Styles run parallel to the visible text, so tags that were removed must leave no entry behind.
  EXPECT_EQ(rich.styles().size(), rich.text().size());
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextMarkup,
    testing::Values(MarkupCase{"Bold", "<b>big</b> deal", U"big deal"},
                    MarkupCase{"Italic", "<i>so</i>", U"so"},
                    MarkupCase{"Link", "see <link=https://a.example/p?q=1>this</link>.",
                               U"see this."},
                    MarkupCase{"Color", "<color=#FF8000>warm</color>", U"warm"},
                    MarkupCase{"LessThan", "a < b > c", U"a < b > c"},
                    MarkupCase{"UnknownTag", "<size=40>x</size>", U"<size=40>x</size>"},
                    MarkupCase{"BadColor", "<color=#GG0000>x", U"<color=#GG0000>x"},
                    MarkupCase{"Unclosed", "<link=a", U"<link=a"}),
    [](const testing::TestParamInfo<MarkupCase>& tested) {
      return std::string(tested.param.name);
    });

TEST(RichText, MarkupOffShowsTagsLiterally) {
  RichText rich;
  rich.Parse("<b>x</b>", false);
  EXPECT_EQ(rich.text(), U"<b>x</b>");
}

TEST(RichText, CharactersKnowTheirLinkAndNestedTagsRestoreTheOuterOne) {
  RichText rich;
  // Links are numbered in the order their tags open. Closing "inner" goes back to link 0 for 'd',
  // not to no link.
  rich.Parse("a<link=\"outer\">b<link=inner>c</link>d</link>e");
  ASSERT_EQ(rich.text(), U"abcde");
  ASSERT_EQ(rich.linkCount(), 2);
  EXPECT_EQ(rich.linkId(0), "outer");  // quotes are not part of the id
  EXPECT_EQ(rich.linkId(1), "inner");
  const auto& styles = rich.styles();
  EXPECT_EQ(styles[0].link, RichText::kNone);
  EXPECT_EQ(styles[1].link, 0);
  EXPECT_EQ(styles[2].link, 1);
  EXPECT_EQ(styles[3].link, 0);
  EXPECT_EQ(styles[4].link, RichText::kNone);
}

TEST(RichText, ColorTagsGiveRgbAndOptionalAlpha) {
  RichText rich;
  // Eight digits carry alpha, 80 being 128 of 255; six digits mean opaque, and lower-case hex is
  // accepted. The second tag opens after the first has closed, and 'c' after both falls back to
  // kNone.
  rich.Parse("<color=#FF000080>a</color><color=#00ff00>b</color>c");
  ASSERT_EQ(rich.colors().size(), 2u);
  EXPECT_EQ(rich.colors()[0], glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
  EXPECT_EQ(rich.colors()[1], glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(rich.styles()[0].color, 0);
  EXPECT_EQ(rich.styles()[1].color, 1);
  EXPECT_EQ(rich.styles()[2].color, RichText::kNone);
}

}  // namespace
}  // namespace engine
