/*
 * Trims, reads and quotes plugin text. Trimmed and ParseBoolean work on views and copy nothing, so
 * a trimmed view lives only as long as the text it came from. Quoted builds a new string for error
 * lines.
 */
#include "services/native/PluginText.h"

#include <cstddef>
#include <cstdint>

#include "engine/core/Utf8.h"

namespace {

// lowerWord must already be in lower case: only text is folded, and only from A to Z, so "TRUE"
// matches "true".
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerWord[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool PluginText::IsBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view PluginText::Trimmed(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<bool> PluginText::ParseBoolean(std::string_view text) noexcept {
  text = Trimmed(text);
  if (EqualsIgnoringCase(text, "true")) {
    return true;
  }
  if (EqualsIgnoringCase(text, "false")) {
    return false;
  }
  return std::nullopt;
}

std::string PluginText::Quoted(std::string_view text) {
  constexpr std::size_t kShown = 64;
  // The cut counts bytes and can split a multi-byte character, so it comes before Sanitize, which
  // then sees the cut end too. A 100-byte text shows its first 64 bytes, then "... (100 bytes)".
  const std::string_view shown = text.substr(0, kShown);
  std::string quoted =
      "\"" +
      engine::Utf8::Sanitize({reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size()}) +
      "\"";
  if (text.size() > kShown) {
    quoted += "... (" + std::to_string(text.size()) + " bytes)";
  }
  return quoted;
}
