#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A record the publisher's plugin sends as one text: fields separated by commas, read in order by
// the service that knows the layout. Reading is strict and reports what it could not read: each
// reader that fails writes one line to the engine's error log, naming the record, the field and
// its text, and answers nullopt, so the caller raises nothing.
//
// Field rules (the same for every record):
// - white space around a number, a boolean or an enumeration value is allowed (tab, line feed,
//   vertical tab, form feed, carriage return, space);
// - integers are decimal, with an optional sign, and must fit 32 bits;
// - decimal numbers have an optional sign, digits and at most one separator, "." or ","; at
//   least one digit;
// - booleans are "true" or "false" in any letter case;
// - an enumeration value is the exact name of a value (letter case counts) or a 32-bit integer,
//   which may name no value;
// - text fields are passed on unchanged, whatever bytes they hold.
class PluginRecord {
 public:
  // Splits at every comma: n commas give n + 1 fields, so an empty text is one empty field.
  // `kind` names the record in error lines ("authentication record"). The record refers to
  // `text`, which must outlive it.
  PluginRecord(std::string_view kind, std::string_view text);
  // Fields given one by one (the plugin's string arrays): nothing is split, so a comma stays
  // inside its field.
  PluginRecord(std::string_view kind, std::span<const std::string> fields);

  std::size_t size() const noexcept { return fields_.size(); }

  // False, with an error line naming the layout, when fewer than `count` fields came. Fields past
  // the layout are the caller's to ignore.
  bool Expect(std::size_t count, std::string_view layout) const;

  // Each reads field `index` (which Expect has made sure exists); `name` names it in error lines.
  std::string_view Text(std::size_t index) const { return fields_[index]; }
  std::optional<std::int32_t> Int32(std::size_t index, std::string_view name) const;
  std::optional<double> Decimal(std::size_t index, std::string_view name) const;
  std::optional<bool> Boolean(std::size_t index, std::string_view name) const;
  // `names` lists the values' names in the order of their numbers from 0.
  std::optional<std::int32_t> Enumeration(std::size_t index, std::string_view name,
                                          std::span<const std::string_view> names) const;

 private:
  void Fail(std::size_t index, std::string_view name, std::string_view expected) const;

  std::string_view kind_;
  std::vector<std::string_view> fields_;
};
