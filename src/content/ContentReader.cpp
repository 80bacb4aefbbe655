/*
 * Turns the JSON content files into a Content, stopping at the first error with a ContentError
 * that names file and entry. ReadFolder loads each file and passes its text to ReadText, which
 * picks the target by file name. Lists go through ReadList, whole-file objects straight to
 * ReadEntry; from there ReadFields walks the type's field table and an overload of Read, chosen by
 * the member's type, checks and stores each value. Nested objects and lists lead back into
 * ReadFields and ReadEntry. A Context travels along by value and grows with each level.
 */
#include "content/ContentReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentFields.h"
#include "content/ContentProblem.h"
#include "content/CurveJson.h"
#include "engine/platform/Files.h"

namespace {

using nlohmann::json;

// Entries of each list file, far more than content can need (see assets/README.md).
constexpr std::size_t kMostMaterials = 1024;
constexpr std::size_t kMostBodies = 64;
constexpr std::size_t kMostCutters = 1024;
constexpr std::size_t kMostSets = 64;

// Where in a file the reader is, so that every error names the entry it came from.
struct Context {
  // The entry is empty at the top of a file, and Message() then leaves it out.
  std::string file;
  std::string entry;

  // Because this never returns, the code after a failed check can rely on the checked condition
  // without an else branch.
  [[noreturn]] void Fail(const std::string& rule) const {
    throw ContentError(ContentProblem{file, entry, rule});
  }
  // Returns a longer copy and leaves the outer context as it was, so siblings don't inherit each
  // other's names: "set Meadow" becomes "set Meadow, pencil Sprout".
  Context Inner(const std::string& name) const {
    return {file, entry.empty() ? name : entry + ", " + name};
  }
};

std::string Quoted(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

// A stream drops trailing zeros where std::to_string would print 1000.000000. It keeps six
// significant digits, so a bound of 1000000 appears as 1e+06.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Within(const FieldRange& range) {
  return " within " + Number(range.least) + " … " + Number(range.most);
}

// What the reader knows of the field a value belongs to.
struct Rule {
  std::string_view key;
  FieldRange range;
  // The meaning depends on the value: bytes for a text, keys for a curve, entries for a list.
  // Numbers ignore it.
  std::size_t most;
};

// Values far beyond a float (1e300) would become infinite; a range wider than a float's is never
// given, so checking the double first keeps the conversion defined.
void Read(const Context& at, const Rule& rule, const json& value, float& into) {
  if (!value.is_number()) {
    at.Fail(Quoted(rule.key) + " must be a number");
  }
  const double number = value.get<double>();
  // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused as
  // well.
  if (!(number >= rule.range.least && number <= rule.range.most)) {
    at.Fail(Quoted(rule.key) + " must be a number" + Within(rule.range));
  }
  into = static_cast<float>(number);
  if (!std::isfinite(into)) {
    at.Fail(Quoted(rule.key) + " must be a finite number");
  }
}

void Read(const Context& at, const Rule& rule, const json& value, std::optional<float>& into) {
  // The optional gets a value only when the key is present, which is how Complete later tells a
  // band with "above" from one without.
  Read(at, rule, value, into.emplace());
}

// The range is checked on the whole 64-bit value, before it is narrowed; every range lies well
// inside the integers a double holds exactly.
void Read(const Context& at, const Rule& rule, const json& value, int& into) {
  // A number written 3.0 is a floating-point value to the JSON library and is refused here, even
  // though it is whole.
  if (!value.is_number_integer()) {
    at.Fail(Quoted(rule.key) + " must be a whole number");
  }
  // The library stores non-negative integers as unsigned. Reading one above the signed maximum as
  // signed would turn it negative, and it could then slip under the upper bound.
  const double number = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                                   : static_cast<double>(value.get<std::int64_t>());
  if (!(number >= rule.range.least && number <= rule.range.most)) {
    at.Fail(Quoted(rule.key) + " must be a whole number" + Within(rule.range));
  }
  into = static_cast<int>(number);
}

// Each component is read by the scalar overload under the same rule, so the range applies to each
// one. A glm::vec4 doesn't come here: the non-template overload below is preferred, and so four
// floats are written as a colour.
template <int N, class T>
void Read(const Context& at, const Rule& rule, const json& value, glm::vec<N, T>& into) {
  if (!value.is_array() || value.size() != N) {
    at.Fail(Quoted(rule.key) + " must be an array of " + std::to_string(N) +
            (std::is_same_v<T, int> ? " whole numbers" : " numbers"));
  }
  for (int i = 0; i < N; ++i) {
    Read(at, rule, value[static_cast<std::size_t>(i)], into[i]);
  }
}

// "#rrggbb" or "#rrggbbaa", the form colour pickers copy out.
void Read(const Context& at, const Rule& rule, const json& value, glm::vec4& into) {
  // The pointer is null when the value isn't a string, so the type and the form are tested in one
  // condition.
  const std::string* text = value.get_ptr<const std::string*>();
  const bool hex = text != nullptr && (text->size() == 7 || text->size() == 9) &&
                   (*text)[0] == '#' && std::all_of(text->begin() + 1, text->end(), [](char c) {
                     return std::isxdigit(static_cast<unsigned char>(c));
                   });
  if (!hex) {
    at.Fail(Quoted(rule.key) + " must be a colour written #rrggbb or #rrggbbaa");
  }
  // Starting from ones leaves alpha opaque when only six digits are given.
  into = glm::vec4{1.0f};
  // For "#ff8000", i = 0 reads "ff" as 255 / 255 = 1, i = 2 reads "80" as 128 / 255 ≈ 0.502, i = 4
  // reads "00" as 0, and i = 6 ends the loop because 7 < 7 is false. With eight digits, i = 6
  // fills alpha.
  for (std::size_t i = 0; i + 1 < text->size(); i += 2) {
    auto byte = std::stoul(text->substr(i + 1, 2), nullptr, 16);
    into[static_cast<int>(i / 2)] = static_cast<float>(byte) / 255.0f;
  }
}

void Read(const Context& at, const Rule& rule, const json& value, std::string& into) {
  if (!value.is_string()) {
    at.Fail(Quoted(rule.key) + " must be a text");
  }
  into = value.get<std::string>();
  // The size is in bytes, so a letter outside ASCII counts more than once in UTF-8.
  if (into.size() > rule.most) {
    at.Fail(Quoted(rule.key) + " must be at most " + std::to_string(rule.most) + " bytes long");
  }
}

// Times and values are finite; a tangent may be infinite (a step) but never undefined.
void Read(const Context& at, const Rule& rule, const json& value, engine::Curve& into) {
  const std::string form = Quoted(rule.key) + " is not a curve ({\"keys\": [[time, value], ...]})";
  // On a value that isn't an object, find returns end(), so a bare number or list gets the same
  // message.
  auto keys = value.find("keys");
  if (keys == value.end() || !keys->is_array()) {
    at.Fail(form);
  }
  // Checked before the conversion, so an oversized list is never turned into keyframes.
  if (keys->size() > rule.most) {
    at.Fail(Quoted(rule.key) + " must have at most " + std::to_string(rule.most) + " keys");
  }
  // A key of the wrong shape makes the library throw its own exception; it is translated so that
  // the message still names the entry.
  try {
    into = CurveFromJson(value);
  } catch (const json::exception&) {
    at.Fail(form);
  }
  for (const engine::Keyframe& key : into.keys()) {
    const float weights[] = {key.inWeight, key.outWeight};
    if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inTangent) ||
        std::isnan(key.outTangent) ||
        !std::all_of(std::begin(weights), std::end(weights),
                     [](float w) { return std::isfinite(w); })) {
      at.Fail(Quoted(rule.key) + " must have finite times, values and weights");
    }
    // Magnitudes are compared with the upper bound alone, so a time of -5 is treated like 5.
    if (std::abs(key.time) > rule.range.most || std::abs(key.value) > rule.range.most) {
      at.Fail(Quoted(rule.key) + " must have times and values" + Within(rule.range));
    }
  }
}

// The position of the matching name becomes the enum value, so the names must follow the enum's
// order from zero: "TwoSide" is at index 2 and gives the CutterMode of value 2. Inserting an
// enumerator means inserting its name at the same place. Case matters.
template <class Enum, std::size_t N>
void ReadName(const Context& at, const Rule& rule, const json& value, Enum& into,
              const std::string_view (&names)[N], const char* choices) {
  std::string name;
  // A limit of its own is needed because the rows for "type" and "mode" give 0, which would refuse
  // every name as too long.
  Read(at, {rule.key, {}, 64}, value, name);
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) {
      into = static_cast<Enum>(i);
      return;
    }
  }
  at.Fail(Quoted(rule.key) + " must be " + choices);
}

void Read(const Context& at, const Rule& rule, const json& value, CraftableType& into) {
  static constexpr std::string_view kTypes[] = {"Color", "Wood", "Rod"};
  ReadName(at, rule, value, into, kTypes, "Color, Wood or Rod");
}

void Read(const Context& at, const Rule& rule, const json& value, CutterMode& into) {
  static constexpr std::string_view kModes[] = {"Turn",      "OneSide",   "TwoSide",
                                                "ThreeSide", "FourSide",  "FiveSide",
                                                "SixSide",   "SevenSide", "EightSide"};
  ReadName(at, rule, value, into, kModes, "Turn or OneSide … EightSide");
}

// Declared ahead because the camera overload below isn't a template and calls it before its
// definition.
template <class D>
void ReadEntry(const Context& at, const json& object, D& into);

// The size is checked here, before the caller resizes its vector, so an overlong list costs no
// allocation.
const json& Entries(const Context& at, const Rule& rule, const json& value) {
  if (!value.is_array()) {
    at.Fail(Quoted(rule.key) + " must be a list");
  }
  if (value.size() > rule.most) {
    at.Fail(Quoted(rule.key) + " must have at most " + std::to_string(rule.most) + " entries");
  }
  return value;
}

// An entry is called by its name, or by its kind and position while it has none, so that even
// an unknown field beside the name names it.
template <class D>
Context EntryContext(const Context& at, std::size_t index, const json& entry) {
  // Only types with a name member take this branch. A name that isn't a text falls through to the
  // position, counted from 1, and is reported when the field itself is read.
  if constexpr (requires(D d) { d.name; }) {
    if (entry.is_object()) {
      if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
        return at.Inner(std::string(kEntryKind<D>) + " " + name->get<std::string>());
      }
    }
  }
  return at.Inner(std::string(kEntryKind<D>) + " #" + std::to_string(index + 1));
}

// Entries are appended, so that a folder read file by file collects every list.
template <class T>
void Read(const Context& at, const Rule& rule, const json& value, std::vector<T>& into) {
  const json& list = Entries(at, rule, value);
  // With 3 entries already collected and 2 in this list, first is 3 and the new ones fill
  // positions 3 and 4. Messages still count from the start of this list.
  const std::size_t first = into.size();
  into.resize(first + list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Plain elements are read under the list's own rule, so its range applies to each and its
    // limit also bounds the length of each text.
    if constexpr (kEntryKind<T>.empty()) {
      Read(at, rule, list[i], into[first + i]);
    } else {
      ReadEntry(EntryContext<T>(at, i, list[i]), list[i], into[first + i]);
    }
  }
}

// The length is part of the type, so exactly N entries are demanded and they overwrite the
// elements in place instead of being appended.
template <class T, std::size_t N>
void Read(const Context& at, const Rule& rule, const json& value, std::array<T, N>& into) {
  if (!value.is_array() || value.size() != N) {
    at.Fail(Quoted(rule.key) + " must list " + std::to_string(N) + " entries");
  }
  for (std::size_t i = 0; i < N; ++i) {
    if constexpr (kEntryKind<T>.empty()) {
      Read(at, rule, value[i], into[i]);
    } else {
      ReadEntry(EntryContext<T>(at, i, value[i]), value[i], into[i]);
    }
  }
}

// The four framings, keyed by the viewer mode they serve.
void Read(const Context& at, const Rule& rule, const json& value,
          std::array<CameraFraming, 4>& into) {
  // The order fixes the index of each framing: "cut" always ends up in into[2], wherever it stands
  // in the file.
  static constexpr std::string_view kModes[] = {"set", "pencil", "cut", "finish"};
  const Context camerasAt = at.Inner(std::string(rule.key));
  if (!value.is_object()) {
    camerasAt.Fail("expected an object");
  }
  // Unknown keys are looked for first, so a misspelt mode is reported by its own spelling and not
  // as a missing one.
  for (const auto& [key, framing] : value.items()) {
    if (std::find(std::begin(kModes), std::end(kModes), key) == std::end(kModes)) {
      camerasAt.Fail("unknown field " + Quoted(key));
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const Context cameraAt = at.Inner("camera " + std::string(kModes[i]));
    auto found = value.find(kModes[i]);
    if (found == value.end()) {
      cameraAt.Fail("missing field " + Quoted(kModes[i]));
    }
    ReadEntry(cameraAt, *found, into[i]);
  }
}

// Unknown fields are errors: a misspelt field would otherwise quietly keep its default.
template <class D>
void ReadFields(const Context& at, const json& object, std::span<const ContentField<D>> fields,
                D& into) {
  if (!object.is_object()) {
    at.Fail("expected an object");
  }
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(fields.begin(), fields.end(),
                     [&](const ContentField<D>& field) { return field.key == key; })) {
      at.Fail("unknown field " + Quoted(key));
    }
  }
  for (const ContentField<D>& field : fields) {
    auto found = object.find(field.key);
    // An absent optional field leaves the member untouched, so its default in the definition
    // stands.
    if (found == object.end()) {
      if (field.required) {
        at.Fail("missing field " + Quoted(field.key));
      }
      continue;
    }
    const Rule rule{field.key, field.range, field.most};
    // A member pointer selects the Read overload for its type. A group descends into the nested
    // object but passes the same definition on, with the group's name added to the context. A row
    // holding neither is accepted as a key, and its value is ignored.
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          if constexpr (std::is_member_object_pointer_v<Member>) {
            Read(at, rule, *found, into.*member);
          } else if constexpr (!std::is_same_v<Member, std::monostate>) {
            ReadFields(at.Inner(std::string(member.entry)), *found, member.fields, into);
          }
        },
        field.member);
  }
}

// What a definition's fields cannot say alone.
template <class D>
void Complete(const Context&, const json&, D&) {}

// A banded core gives a height for every band but the last, and shows its first band as its
// colour.
void Complete(const Context& at, const json& object, MaterialDefinition& material) {
  // Asks the JSON object, since the bands member alone can't show whether the file gave it.
  if (!object.contains("bands")) {
    return;
  }
  // With three bands last is 2, so bands 0 and 1 must have "above" and band 2 must not.
  const std::size_t last = material.bands.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    if (material.bands[i].above.has_value() != (i < last)) {
      at.Fail(i < last ? "every band but the last needs \"above\""
                       : "the last band has no \"above\": it reaches to the bottom");
    }
  }
  material.color = material.bands[0].color;
}

template <class D>
void ReadEntry(const Context& at, const json& object, D& into) {
  // Definitions with a file member remember where they came from, so that later messages can name
  // the file.
  if constexpr (requires(D d) { d.file; }) {
    into.file = at.file;
  }
  // Complete compares fields with one another and so must run after all of them are read. For a
  // material the non-template overload is chosen; other types get the empty one.
  ReadFields(at, object, FieldsOf<D>(), into);
  Complete(at, object, into);
}

// A list file holds an object with exactly one key. Other keys are refused before the list is
// looked up, so a misspelt key is named as written.
template <class T>
void ReadList(const Context& at, const json& root, std::string_view key, std::size_t most,
              std::vector<T>& into) {
  if (!root.is_object()) {
    at.Fail("expected an object");
  }
  for (const auto& [name, value] : root.items()) {
    if (name != key) {
      at.Fail("unknown field " + Quoted(name));
    }
  }
  auto list = root.find(key);
  if (list == root.end()) {
    at.Fail("missing field " + Quoted(key));
  }
  Read(at, Rule{key, {}, most}, *list, into);
}

}  // namespace

void ContentReader::ReadText(std::string_view fileName, std::string_view text, Content& content) {
  Context at{std::string(fileName), ""};
  // The arguments ask for no callback, no exceptions and tolerance of comments. A syntax error
  // therefore yields a discarded value, tested next, and designers may write comments in the
  // files.
  json root = json::parse(text, nullptr, false, true);
  if (root.is_discarded()) {
    at.Fail("not valid JSON");
  }
  // The name alone decides the target, so a new file needs a branch here and a place in kFiles.
  // Reading a list file twice into one Content appends its entries twice.
  if (fileName == "materials.json") {
    ReadList(at, root, "materials", kMostMaterials, content.materials);
  } else if (fileName == "bodies.json") {
    ReadList(at, root, "bodies", kMostBodies, content.bodies);
  } else if (fileName == "cutters.json") {
    ReadList(at, root, "cutters", kMostCutters, content.cutters);
  } else if (fileName == "sets.json") {
    ReadList(at, root, "sets", kMostSets, content.sets);
  } else if (fileName == "environment.json") {
    ReadEntry(at, root, content.environment);
  } else if (fileName == "scene.json") {
    ReadEntry(at, root, content.scene);
  } else if (fileName == "layout.json") {
    ReadEntry(at, root, content.layout);
  } else if (fileName == "badges.json") {
    ReadEntry(at, root, content.badges);
  } else {
    at.Fail("not a content file name");
  }
}

Content ContentReader::ReadFolder(const std::filesystem::path& folder) {
  Content content;
  // Files are read in the order of kFiles and the first error ends the loop, so one run reports
  // one broken file.
  for (std::string_view name : kFiles) {
    ReadText(name, ReadFile(folder / name), content);
  }
  return content;
}

std::string ContentReader::ReadFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  // Builds the error and leaves the throw to the caller, which keeps the end of each branch
  // visible.
  const auto fail = [&path](std::string rule) {
    return ContentError(ContentProblem{path.filename().string(), "", std::move(rule)});
  };
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // Tested before the error code, because a missing file may set that as well and would otherwise
  // get a vaguer message. Other status errors skip the next two checks and are left to the read
  // itself.
  if (status.type() == fs::file_type::not_found) {
    throw fail("the file is missing");
  }
  if (!error && !fs::is_regular_file(status)) {
    throw fail("the path is not a regular file");
  }
  // The size is checked before the content is loaded, so a huge file doesn't fill memory first.
  if (!error && fs::file_size(path, error) > engine::Files::kReadLimit) {
    // Shifting by 20 divides by 1,048,576: 3,145,728 bytes would print as 3.
    throw fail("the file is larger than " + std::to_string(engine::Files::kReadLimit >> 20) +
               " MiB");
  }
  const std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(path);
  if (!bytes) {
    throw fail("the file cannot be read");
  }
  return std::string(bytes->begin(), bytes->end());
}
