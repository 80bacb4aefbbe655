#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Base64 of RFC 4648 with the standard alphabet and "=" padding, no line breaks.
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);

  // Whether the whole text is canonical Base64: groups of four alphabet characters, the last group
  // optionally "xx==" or "xxx=". Blanks, line breaks and the URL-safe alphabet fail.
  static bool IsValid(std::string_view text);

  // The decoded bytes, or nothing when the text is not valid as above. Unused low bits of the last
  // character are ignored rather than rejected.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
