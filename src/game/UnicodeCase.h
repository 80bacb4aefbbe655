#pragma once

// Culture-independent character properties for matching texts typed by hand in different cases.
class UnicodeCase {
 public:
  static bool IsWhiteSpace(char32_t c);
  // The simple (one code point to one code point) lower-case mapping.
  static char32_t ToLower(char32_t c);
};
