/*
 * Turns a comma-separated table into a lookup from normalised key to text. Parse walks the rows,
 * SplitFields cuts a row into views of the table, CleanField copies a view into a string of its
 * own, and Key folds case and outer blanks. Stored keys have been through Key, so text to be
 * looked up must go through it as well.
 */
#include "game/TranslationTable.h"

#include <algorithm>
#include <vector>

#include "engine/core/Utf8.h"
#include "game/UnicodeCase.h"

namespace {

constexpr std::string_view kEscapedComma = "&#44;";

bool IsTrimmed(char c) {
  return c == '"' || c == '\r' || c == '\n';
}

void SplitFields(std::string_view row, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = row.find(',', start);
    // For the last field comma is npos, so the count exceeds what is left and substr stops at the
    // end of the row. An empty row therefore yields one empty field, not none.
    fields.push_back(row.substr(start, comma - start));
    if (comma == std::string_view::npos) {
      return;
    }
    start = comma + 1;
  }
}

}  // namespace

std::string TranslationTable::CleanField(std::string_view field) {
  std::string cleaned;
  cleaned.reserve(field.size());
  for (std::size_t at = 0; at < field.size();) {
    if (field.substr(at, kEscapedComma.size()) == kEscapedComma) {
      cleaned += ',';
      at += kEscapedComma.size();
    } else {
      cleaned += field[at++];
    }
  }
  // Trimming comes after unescaping. In a field made up of trimmed characters alone, first reaches
  // the end and last the beginning, and the result is empty.
  const auto first = std::find_if_not(cleaned.begin(), cleaned.end(), IsTrimmed);
  const auto last = std::find_if_not(cleaned.rbegin(), cleaned.rend(), IsTrimmed).base();
  return first < last ? std::string(first, last) : std::string();
}

std::string TranslationTable::Key(std::string_view key) {
  const bool ascii = std::all_of(key.begin(), key.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string normalised;
  normalised.reserve(key.size());
  // ASCII keys need no decoding: a byte is a whole character, and so is its lower case.
  if (ascii) {
    const auto blank = [](char c) { return UnicodeCase::IsWhiteSpace(static_cast<char32_t>(c)); };
    const auto first = std::find_if_not(key.begin(), key.end(), blank);
    const auto last = std::find_if_not(key.rbegin(), key.rend(), blank).base();
    for (auto c = first; c < last; ++c) {
      normalised += static_cast<char>(UnicodeCase::ToLower(static_cast<char32_t>(*c)));
    }
    return normalised;
  }
  const std::u32string decoded = engine::Utf8::Decode(key);
  const auto first = std::find_if_not(decoded.begin(), decoded.end(), UnicodeCase::IsWhiteSpace);
  const auto last =
      std::find_if_not(decoded.rbegin(), decoded.rend(), UnicodeCase::IsWhiteSpace).base();
  for (auto c = first; c < last; ++c) {
    engine::Utf8::Append(normalised, UnicodeCase::ToLower(*c));
  }
  return normalised;
}

TranslationTable::Words TranslationTable::Parse(std::string_view table, int keyColumn, int column) {
  Words words;
  if (keyColumn < 0 || column < 0) {
    return words;
  }
  const auto needed = static_cast<std::size_t>(std::max(keyColumn, column));
  std::vector<std::string_view> fields;
  std::size_t start = table.find('\n');  // row 0 is the header
  while (start != std::string_view::npos) {
    ++start;
    const std::size_t end = table.find('\n', start);
    SplitFields(table.substr(start, end - start), fields);
    // With keyColumn 0 and column 2 a row needs three fields, so a row with two ends the table
    // here.
    if (fields.size() <= needed) {
      break;
    }
    words.insert_or_assign(Key(CleanField(fields[static_cast<std::size_t>(keyColumn)])),
                           CleanField(fields[static_cast<std::size_t>(column)]));
    start = end;
  }
  return words;
}
