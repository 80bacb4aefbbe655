/*
 * Checks how comma-separated text becomes a map from one column's text to another column's
 * translation. Parse skips the header, cleans each field and stores the key in the form Key gives
 * it; Lookup sends the asked text through Key too, so spelling variants meet. Reading stops for
 * good at the first row that lacks a wanted column, and later rows overwrite earlier ones with the
 * same key.
 */
#include "game/TranslationTable.h"

#include <gtest/gtest.h>

namespace {

// Columns count from zero, with the id in column 0 and the Chinese text in column 2.
constexpr int kEnglish = 1;
constexpr int kRussian = 3;

std::string Lookup(const TranslationTable::Words& words, std::string_view key) {
  const auto found = words.find(TranslationTable::Key(key));
  // The marker keeps an absent key apart from a key whose translation is empty.
  return found == words.end() ? "<missing>" : found->second;
}

}  // namespace

TEST(TranslationTable, KeysDifferingInCaseOrSurroundingBlanksMeet) {
  const auto words = TranslationTable::Parse("id,en,zh,ru\n1,Play,玩,Играть\n", kEnglish, kRussian);
  // The last key is wrapped in an ideographic and a no-break space, so trimming must go beyond
  // ASCII blanks.
  for (const std::string_view key : {"Play", "play", "PLAY", "  pLaY\t", "\u3000Play\u00A0"}) {
    EXPECT_EQ(Lookup(words, key), "Играть") << key;
  }
}

TEST(TranslationTable, KeyLowersEveryScriptCharacterByCharacter) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ПРИВЕТ", "привет"},
      {"ÀÉÎ", "àéî"},
      {"\u0130", "i"},           // dotted capital I lowers to a plain i, one to one
      {"Straße", "straße"},      // no one-to-many mappings
      {"\u2028 A \u2029", "a"},  // line and paragraph separators are blanks
      {"\xFF"
       "A",
       "\xEF\xBF\xBD"
       "a"},  // a stray byte becomes U+FFFD, not a crash
  };
  for (const auto& [key, normalised] : cases) {
    EXPECT_EQ(TranslationTable::Key(key), normalised) << key;
  }
}

TEST(TranslationTable, FieldsAreUnescapedAndTrimmedOfQuotesAndLineEnds) {
  // The escaped comma survives because it is decoded only after the row is split. In the third row
  // both quotes at each end go, while blanks inside the quotes stay in the translation.
  const auto words = TranslationTable::Parse(
      "id,en,zh,ru\r\n"
      "1,\"Yes\",是,\"Да\"\r\n"
      "2,One&#44; two,一,Один&#44; два\r\n"
      "3,\"\"Quoted\"\",引,\" Кавычки \"\r\n",
      kEnglish, kRussian);
  EXPECT_EQ(Lookup(words, "Yes"), "Да");
  EXPECT_EQ(Lookup(words, "One, two"), "Один, два");
  EXPECT_EQ(Lookup(words, "Quoted"), " Кавычки ");  // blanks are not the field cleaner's to trim
}

TEST(TranslationTable, AQuotedRawCommaStillSplitsTheRow) {
  const auto words =
      TranslationTable::Parse("id,en,zh,ru\n1,\"Hello, friend\",你好,Привет\n", kEnglish, kRussian);
  // The comma splits "Hello" from " friend\"", which shifts every later column by one.
  EXPECT_EQ(Lookup(words, "Hello"), "你好");
  EXPECT_EQ(Lookup(words, "Hello, friend"), "<missing>");
}

TEST(TranslationTable, TheFirstShortRowEndsTheTable) {
  const auto words = TranslationTable::Parse(
      "id,en,zh,ru\n"
      "1,One,一,Один\n"
      "2,Two,二\n"  // no Russian column
      "3,Three,三,Три\n",
      kEnglish, kRussian);
  // Row 2 has only columns 0 to 2. It ends the table, so the well-formed row 3 is lost with it.
  EXPECT_EQ(Lookup(words, "One"), "Один");
  EXPECT_EQ(Lookup(words, "Two"), "<missing>");
  EXPECT_EQ(Lookup(words, "Three"), "<missing>");
}

TEST(TranslationTable, ABlankLineEndsTheTableButATrailingOneIsHarmless) {
  const auto words = TranslationTable::Parse("h\n1,A,a,а\n\n2,B,b,б\n", kEnglish, kRussian);
  // The blank line has no key column and stops the reading before B.
  EXPECT_EQ(words.size(), 1u);
  EXPECT_EQ(Lookup(words, "A"), "а");
}

TEST(TranslationTable, AKeyColumnBeyondTheRowEndsTheTable) {
  // Column 0 asked for as the translation still needs the key column to exist.
  const auto words = TranslationTable::Parse("h\n1\n", 1, 0);
  EXPECT_TRUE(words.empty());
}

TEST(TranslationTable, ALaterRowReplacesAnEarlierOneEvenWithAnEmptyText) {
  // "Back" and " BACK " share the key "back". The trailing comma gives the second row an empty
  // fourth column, so it is long enough to count and replaces the text.
  const auto words = TranslationTable::Parse(
      "h\n1,Back,返回,Назад\n2, BACK ,后退,\n3,Menu,菜单,Меню\n", kEnglish, kRussian);
  EXPECT_EQ(Lookup(words, "back"), "");
  EXPECT_EQ(Lookup(words, "Menu"), "Меню");
}

TEST(TranslationTable, OddTablesGiveNoEntriesWithoutFailing) {
  for (const std::string_view table :
       {std::string_view(""), std::string_view("only a header"),
        std::string_view("\xEF\xBB\xBFid,en\n"), std::string_view("\n\n\n"),
        std::string_view("h\n\"\"\"\",,,\"\n")}) {
    const auto words = TranslationTable::Parse(table, kEnglish, kRussian);
    // One entry is allowed because the last table has all four columns, which clean down to an
    // empty key and an empty text.
    EXPECT_LE(words.size(), 1u) << table;
  }
  // A negative column gives an empty map instead of an access outside the row.
  EXPECT_TRUE(TranslationTable::Parse("h\n1,A,a,а\n", -1, kRussian).empty());
}

TEST(TranslationTable, AByteOrderMarkOnlyTouchesTheSkippedHeader) {
  const auto words =
      TranslationTable::Parse("\xEF\xBB\xBFid,en,zh,ru\n1,Play,玩,Играть", kEnglish, kRussian);
  // The last row has no line end and is read all the same.
  EXPECT_EQ(Lookup(words, "Play"), "Играть");
}
