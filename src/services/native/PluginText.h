#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules every text from the publisher's plugin is read by, whether it is a whole message (a
// boolean answer) or one field of a record.
class PluginText {
 public:
  // Tab, line feed, vertical tab, form feed, carriage return and space.
  static bool IsBlank(char c) noexcept;
  // The text without the white space around it.
  static std::string_view Trimmed(std::string_view text) noexcept;
  // "true" or "false" in any letter case, white space around it allowed.
  static std::optional<bool> ParseBoolean(std::string_view text) noexcept;
  // The text as an error line quotes it: printable whatever bytes came, and short.
  static std::string Quoted(std::string_view text);
};
