#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace engine {

namespace detail {

// Whether the replacement fields of a log format ("{}", "{:.2f}", "{0}"; "{{" and "}}" are
// braces) match `count` arguments: as many automatic fields as arguments, or manual indexes that
// all name one.
constexpr bool LogFieldsMatch(std::string_view text, std::size_t count) {
  std::size_t automatic = 0;
  std::size_t manualEnd = 0;
  bool manual = false;
  const auto isDigit = [&](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  // Counts the field whose argument index, if any, starts at i, and moves i past the index.
  const auto field = [&](std::size_t& i) {
    if (!isDigit(i)) {
      ++automatic;
      return;
    }
    std::size_t index = 0;
    for (; isDigit(i); ++i) {
      index = index * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    manual = true;
    manualEnd = index + 1 > manualEnd ? index + 1 : manualEnd;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      return false;
    }
    if (text[i] != '{') {
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    field(++i);
    // The spec up to the field's closing brace; fields nested in it ("{:>{}}") take arguments too.
    for (; i < text.size() && text[i] != '}'; ++i) {
      if (text[i] == '{') {
        field(++i);
        if (i >= text.size() || text[i] != '}') {
          return false;
        }
      }
    }
    if (i >= text.size()) {
      return false;
    }
  }
  if (manual) {
    return automatic == 0 && manualEnd <= count;
  }
  return automatic == count;
}

}  // namespace detail

// A log format checked against its arguments when the program is compiled.
template <class... Args>
class LogFormat {
 public:
  template <class S>
  requires std::is_convertible_v<const S&, std::string_view>
  consteval LogFormat(const S& text) : text_(text) {
    if (!detail::LogFieldsMatch(text_, sizeof...(Args))) {
      FormatDoesNotMatchItsArguments();
    }
  }

  std::string_view text() const noexcept { return text_; }

 private:
  // Not constexpr, so reaching it names the mistake in the compiler's error.
  static void FormatDoesNotMatchItsArguments();

  std::string_view text_;
};

}  // namespace engine
