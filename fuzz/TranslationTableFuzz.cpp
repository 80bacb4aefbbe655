// Parses an arbitrary translation table. Input: one byte choosing the translation column, then
// the table's text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/TranslationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const int column = data[0] % 5;
  const std::string_view table(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const auto& [key, text] : TranslationTable::Parse(table, 1, column)) {
    // Stored keys are already normalised, so a lookup of one finds it again.
    if (TranslationTable::Key(key) != key) {
      std::abort();
    }
  }
  return 0;
}
