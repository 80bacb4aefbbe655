/*
 * Turns one plugin text, or a list of texts, into fields and reads them as typed values. The
 * constructors fill fields_ with views, Expect compares the count, and the readers then index
 * fields_ directly, so Expect must first have returned true for a count above the index. The
 * number readers lean on the file-local parsers, which answer nullopt without logging; the reader
 * then calls Fail, which writes the error line. That split lets Enumeration try a number after the
 * names and still log just once.
 */
#include "services/native/PluginRecord.h"

#include <charconv>
#include <system_error>

#include "engine/core/Log.h"
#include "services/native/PluginText.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Splits off a leading sign; true when it was a minus.
bool TakeSign(std::string_view& text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
  }
  return false;
}

// The sign comes off first and the rest must be digits alone, so "-12" gives -12, while "--12", "-
// 12" and "+" give nullopt.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  text = PluginText::Trimmed(text);
  const bool negative = TakeSign(text);
  if (text.empty()) {
    return std::nullopt;
  }
  for (const char c : text) {
    if (!IsDigit(c)) {
      return std::nullopt;
    }
  }
  // Read as a magnitude one wider than the result, so the most negative value fits.
  std::int64_t magnitude = 0;
  // A run of digits too long for 64 bits comes back as an error here. One that fits 64 bits but
  // not 32, such as 2147483648, is caught by the range test below, which still accepts
  // -2147483648.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<double> ParseDecimal(std::string_view text) {
  text = PluginText::Trimmed(text);
  const bool negative = TakeSign(text);
  std::string number;
  number.reserve(text.size());
  bool separator = false;
  bool digit = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digit = true;
      number += c;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
      // Both separators are written as '.', the one from_chars reads, so "1,5" becomes 1.5. A
      // second separator or an exponent letter falls to the branch below: "1,234.5" and "1e5" give
      // nullopt.
      number += '.';
    } else {
      return std::nullopt;
    }
  }
  // ".5" and "5." pass; "", "-" and "." hold no digit and stop here.
  if (!digit) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::fixed);
  if (error != std::errc{} || end != number.data() + number.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

PluginRecord::PluginRecord(std::string_view kind, std::string_view text) : kind_(kind) {
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string_view::npos;
       comma = text.find(',', start)) {
    fields_.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // What follows the last comma is a field even when empty. For "a," start is 2, the size of the
  // text, where substr still returns an empty view, so the fields are "a" and "".
  fields_.push_back(text.substr(start));
}

// The views point into the caller's strings, which must outlive the record and stay unmodified.
PluginRecord::PluginRecord(std::string_view kind, std::span<const std::string> fields)
    : kind_(kind), fields_(fields.begin(), fields.end()) {}

bool PluginRecord::Expect(std::size_t count, std::string_view layout) const {
  if (fields_.size() >= count) {
    return true;
  }
  engine::Log::Error(std::string(kind_) + ": " + std::to_string(fields_.size()) + " field" +
                     (fields_.size() == 1 ? "" : "s") + " where " + std::to_string(count) +
                     " are needed (" + std::string(layout) + ")");
  return false;
}

std::optional<std::int32_t> PluginRecord::Int32(std::size_t index, std::string_view name) const {
  const std::optional<std::int32_t> value = ParseInt32(fields_[index]);
  if (!value) {
    Fail(index, name, "a 32-bit decimal integer");
  }
  return value;
}

std::optional<double> PluginRecord::Decimal(std::size_t index, std::string_view name) const {
  const std::optional<double> value = ParseDecimal(fields_[index]);
  if (!value) {
    Fail(index, name, "a decimal number");
  }
  return value;
}

std::optional<bool> PluginRecord::Boolean(std::size_t index, std::string_view name) const {
  const std::optional<bool> value = PluginText::ParseBoolean(fields_[index]);
  if (!value) {
    Fail(index, name, "a boolean (true or false)");
  }
  return value;
}

std::optional<std::int32_t> PluginRecord::Enumeration(
    std::size_t index, std::string_view name, std::span<const std::string_view> names) const {
  const std::string_view text = PluginText::Trimmed(fields_[index]);
  for (std::size_t value = 0; value < names.size(); ++value) {
    if (text == names[value]) {
      return static_cast<std::int32_t>(value);
    }
  }
  // With the names "Low" and "High", "High" gives 1 and "7" gives 7: a number is not checked
  // against names.size(), so callers must handle values outside the list.
  const std::optional<std::int32_t> number = ParseInt32(text);
  if (!number) {
    std::string expected = "one of";
    for (const std::string_view valueName : names) {
      expected.append(" ").append(valueName);
    }
    Fail(index, name, expected + " or a 32-bit decimal integer");
  }
  return number;
}

void PluginRecord::Fail(std::size_t index, std::string_view name, std::string_view expected) const {
  engine::Log::Error(std::string(kind_) + ": " + std::string(name) + " (field " +
                     std::to_string(index + 1) + ") " + PluginText::Quoted(fields_[index]) +
                     " is not " + std::string(expected));
}
