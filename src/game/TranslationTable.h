#pragma once

#include <string>
#include <string_view>

#include "game/TextKeyMap.h"

// The translation table: one text per row, one language per column, the English column as key.
//
//   rows      separated by line feeds; row 0 is a header and is skipped
//   fields    separated by commas; a comma inside a text is written "&#44;"; each field has
//             every "&#44;" turned into "," and then double quotes, carriage returns and line
//             feeds trimmed from both ends (quotes do not protect a raw comma)
//   end       the first row without a field at the key or the translation column ends the table,
//             so an empty last row is harmless; later rows replace earlier ones with the same key
class TranslationTable {
 public:
  using Words = TextKeyMap<std::string>;

  // Normalised key → translation (possibly empty, which reads as missing).
  static Words Parse(std::string_view table, int keyColumn, int column);

  // Surrounding white space (the Unicode White_Space set) removed and every character lowered by
  // the culture-independent simple mapping, so hand-typed keys match regardless of case or blanks.
  static std::string Key(std::string_view key);

  static std::string CleanField(std::string_view field);
};
