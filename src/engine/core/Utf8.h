#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 decoding that never fails: every ill-formed sequence becomes one U+FFFD per maximal
// subpart (the Unicode recommendation), so text from a damaged store or table stays printable.
class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  // Decodes the code point starting at `offset` and advances `offset` past it (at least one byte).
  static char32_t Next(std::string_view text, std::size_t& offset);

  static std::u32string Decode(std::string_view text);
  static void Append(std::string& text, char32_t codePoint);
  // The code point's bytes written into `buffer`, without allocating.
  static std::string_view Encode(char32_t codePoint, std::array<char, 4>& buffer);
  // The bytes as well-formed UTF-8, ill-formed parts replaced.
  static std::string Sanitize(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
