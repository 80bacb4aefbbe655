/*
 * Feeds the reader small JSON texts and checks how it refuses bad ones and what it fills in for a
 * good one. One table holds texts that are wrong as written; the other starts from valid texts and
 * swaps a single piece, which shows that this piece causes the refusal. Both expect a ContentError
 * whose file and entry match exactly and whose rule contains the given words. The file name passed
 * along with a text tells the reader which kind of definitions to expect.
 */
#include "content/ContentReader.h"

#include <string>

#include <gtest/gtest.h>

#include "content/ContentProblem.h"

namespace {

struct BrokenFile {
  const char* fault;
  const char* file;
  const char* text;
  // Must equal the reported entry. An item goes by its name where that could be read, as in
  // "material red", and otherwise by its place counted from 1, as in "material #1".
  const char* entry;
  // Only a piece of the rule, so the wording around it can change without touching the row.
  const char* rule;
};

// The reader throws at the first problem it meets, so a row works only while nothing that is
// checked earlier in its text is refused.
const BrokenFile kBrokenFiles[] = {
    {"not JSON", "cutters.json", "{\"cutters\": [", "", "not valid JSON"},
    {"misspelt field", "cutters.json",
     R"({"cutters": [{"name": "Cone", "curve": {"keys": [[0, 1]]}, "size": [2, 1, 0.1],
         "step": 0.1, "mode": "Turn", "directions": [[0, -1, 0]], "offset": [5, 0, 0],
         "material": "steel", "maxSide": 2}]})",
     "cutter Cone", "unknown field \"maxSide\""},
    {"unknown mode", "cutters.json",
     R"({"cutters": [{"name": "Cone", "curve": {"keys": [[0, 1]]}, "size": [2, 1, 0.1],
         "step": 0.1, "mode": "Spin", "directions": [], "offset": [5, 0, 0],
         "material": "steel"}]})",
     "cutter Cone", "\"mode\" must be Turn"},
    {"missing field", "materials.json", R"({"materials": [{"color": "#ffffff"}]})", "material #1",
     "missing field \"name\""},
    {"bad colour", "materials.json", R"({"materials": [{"name": "red", "color": "red"}]})",
     "material red", "#rrggbb"},
    {"vector of the wrong length", "bodies.json",
     R"({"bodies": [{"name": "round", "wood": "cedar", "parts": [{"type": "Color",
         "size": [10], "count": [83, 32], "shape": {"keys": [[0, 1]]}}]}]})",
     "body round, part #1", "\"size\" must be an array of 2 numbers"},
    {"fractional count", "bodies.json",
     R"({"bodies": [{"name": "round", "wood": "cedar", "parts": [{"type": "Color",
         "size": [10, 1], "count": [83.5, 32], "shape": {"keys": [[0, 1]]}}]}]})",
     "body round, part #1", "\"count\" must be a whole number"},
    {"a curve that is not one", "bodies.json",
     R"({"bodies": [{"name": "round", "wood": "cedar", "parts": [{"type": "Color",
         "size": [10, 1], "count": [83, 32], "shape": [1, 2]}]}]})",
     "body round, part #1", "\"shape\" is not a curve"},
    {"four lacquers", "sets.json",
     R"({"sets": [{"name": "Meadow", "body": "round", "step": 3,
         "colors": ["a", "b", "c", "d"], "rods": ["a", "b", "c", "d", "e"],
         "basicPencil": "Blank", "pencils": []}]})",
     "set Meadow", "\"colors\" must list 5"},
    {"unknown file", "badges.txt", "{}", "", "not a content file name"},
};

void PrintTo(const BrokenFile& fixture, std::ostream* out) {
  *out << fixture.fault;
}

class BrokenFileText : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileText, IsRefusedNamingTheFileTheEntryAndTheRule) {
  const BrokenFile& fixture = GetParam();
  Content content;
  // Exceptions of other types are not caught, and GoogleTest counts them as failures, so even a
  // text that is not JSON has to surface as a ContentError.
  try {
    ContentReader::ReadText(fixture.file, fixture.text, content);
    FAIL() << fixture.fault << " was read";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.problem().file, fixture.file);
    EXPECT_EQ(error.problem().entry, fixture.entry);
    EXPECT_NE(error.problem().rule.find(fixture.rule), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenFileText, testing::ValuesIn(kBrokenFiles));

// One value of a valid file changed at a time: a value of the wrong kind, one a float cannot hold,
// a 64-bit integer that would wrap when narrowed, and one beyond any bound content can need. Each
// must be answered with the file, the entry and the rule, never with an escaping exception.
constexpr const char* kEnvironment = R"({"background": "#000000", "lightDirection": [0, -1, 0],
    "lightIntensity": 1, "ground": {"height": 0, "material": "ground"},
    "boxes": [{"name": "Bench", "position": [0, 0, 0], "size": [1, 1, 1], "material": "wood"}]})";
// Has to repeat the value of "boxes" in kEnvironment character for character, since rows use it as
// the text to look for.
constexpr const char* kBoxes =
    R"([{"name": "Bench", "position": [0, 0, 0], "size": [1, 1, 1], "material": "wood"}])";
// Gives maxSides, which the cutters in the table above leave out or misspell, so that a row can
// change it.
constexpr const char* kCutters = R"({"cutters": [{"name": "Cone", "curve": {"keys": [[0, 1]]},
    "size": [2, 1, 0.1], "step": 0.1, "mode": "Turn", "maxSides": 2, "directions": [[0, -1, 0]],
    "offset": [5, 0, 0], "material": "steel"}]})";
constexpr const char* kBodies = R"({"bodies": [{"name": "round", "wood": "cedar", "parts": [
    {"type": "Color", "size": [10, 1], "count": [83, 32], "shape": {"keys": [[0, 1]]}}]}]})";
// The stages are empty objects and still have to read, as the test reads each text unchanged
// first; the cameras are written out in full.
constexpr const char* kScene = R"({"setStage": {}, "pencilStage": {}, "cutStage": {},
    "finishStage": {}, "thresholds": [50, 75, 90], "cameras": {
    "set": {"position": [0, 0, 0], "angles": [0, 0, 0], "fieldOfView": 45},
    "pencil": {"position": [0, 0, 0], "angles": [0, 0, 0], "fieldOfView": 45},
    "cut": {"position": [0, 0, 0], "angles": [0, 0, 0], "fieldOfView": 45},
    "finish": {"position": [0, 0, 0], "angles": [0, 0, 0], "fieldOfView": 45}}})";
constexpr const char* kMaterials = R"({"materials": [{"name": "red", "glossiness": 0.5}]})";
constexpr const char* kSets = R"({"sets": [{"name": "Meadow", "body": "round", "step": 3,
    "colors": ["a", "b", "c", "d", "e"], "rods": ["a", "b", "c", "d", "e"],
    "basicPencil": "Blank", "pencils": [{"name": "Sprout", "cutters": ["Cone"]}]}]})";

struct ChangedValue {
  const char* fault;
  const char* file;
  const char* text;
  // The first occurrence in the text is the one replaced, so it must be long enough to hit the
  // right place. The light intensity carries its key because a bare 1 would first hit the -1 in
  // lightDirection.
  const char* from;
  // Must leave the JSON well formed; otherwise the row would meet the syntax rule and not the one
  // on the value.
  const char* to;
  const char* entry;
  const char* rule;
};

// The wrapping integers are ones that could look harmless after narrowing to 32 bits: 4294967379
// is 2^32 + 83 and would come out as the original 83, 4294967386 as 90 and -4294967294 as 2, so
// the range has to be checked before narrowing. 18446744073709551615 is 2^64 - 1 and would become
// -1. 1e300 fits a double but lies far beyond the largest float, about 3.4e38.
const ChangedValue kChangedValues[] = {
    // Wrong kinds.
    {"boxes as a number", "environment.json", kEnvironment, kBoxes, "5", "",
     "\"boxes\" must be a list"},
    {"boxes as an object", "environment.json", kEnvironment, kBoxes, R"({"name": "Bench"})", "",
     "\"boxes\" must be a list"},
    {"boxes as a text", "environment.json", kEnvironment, kBoxes, R"("Bench")", "",
     "\"boxes\" must be a list"},
    {"a box as a number", "environment.json", kEnvironment, kBoxes, "[7]", "box #1",
     "expected an object"},
    {"a curve key of texts", "cutters.json", kCutters, "[[0, 1]]", R"([["0", "1"]])", "cutter Cone",
     "\"curve\" is not a curve"},
    {"curve keys as a number", "cutters.json", kCutters, "{\"keys\": [[0, 1]]}", "{\"keys\": 5}",
     "cutter Cone", "\"curve\" is not a curve"},
    // Beyond a float.
    {"a cutter size of 1e300", "cutters.json", kCutters, "[2, 1, 0.1]", "[1e300, 1, 0.1]",
     "cutter Cone", "\"size\" must be a number within"},
    {"a glossiness of 1e300", "materials.json", kMaterials, "0.5", "1e300", "material red",
     "\"glossiness\" must be a number within"},
    {"a set step of 1e300", "sets.json", kSets, "\"step\": 3", "\"step\": 1e300", "set Meadow",
     "\"step\" must be a number within"},
    {"a light intensity of -1e300", "environment.json", kEnvironment, "\"lightIntensity\": 1",
     "\"lightIntensity\": -1e300", "", "\"lightIntensity\" must be a number within"},
    {"a curve value of 1e300", "bodies.json", kBodies, "[[0, 1]]", "[[0, 1e300]]",
     "body round, part #1", "\"shape\" must have finite times, values and weights"},
    // Integers that wrap when narrowed to 32 bits.
    {"4294967379 rings", "bodies.json", kBodies, "[83, 32]", "[4294967379, 32]",
     "body round, part #1", "\"count\" must be a whole number within"},
    {"18446744073709551615 vertices per ring", "bodies.json", kBodies, "[83, 32]",
     "[83, 18446744073709551615]", "body round, part #1",
     "\"count\" must be a whole number within"},
    {"a threshold of 4294967386", "scene.json", kScene, "90", "4294967386", "",
     "\"thresholds\" must be a whole number within"},
    {"maxSides of -4294967294", "cutters.json", kCutters, "\"maxSides\": 2",
     "\"maxSides\": -4294967294", "cutter Cone", "\"maxSides\" must be a whole number within"},
    // Beyond what content can need.
    {"a hundred million vertices per ring", "bodies.json", kBodies, "[83, 32]", "[83, 100000000]",
     "body round, part #1", "\"count\" must be a whole number within 0 … 4096"},
    {"a negative count", "bodies.json", kBodies, "[83, 32]", "[-83, 32]", "body round, part #1",
     "\"count\" must be a whole number within 0 … 4096"},
    {"seventeen shaving directions", "cutters.json", kCutters, "[[0, -1, 0]]",
     "[[0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], "
     "[0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], [0, -1, 0], "
     "[0, -1, 0], [0, -1, 0], [0, -1, 0]]",
     "cutter Cone", "\"directions\" must have at most 16 entries"},
    {"a name of 65 bytes", "materials.json", kMaterials, "\"red\"",
     "\"red-red-red-red-red-red-red-red-red-red-red-red-red-red-red-red-red\"",
     "material red-red-red-red-red-red-red-red-red-red-red-red-red-red-red-red-red",
     "\"name\" must be at most 64 bytes long"},
    {"a box a kilometre and a bit long", "environment.json", kEnvironment, "[1, 1, 1]",
     "[1000.5, 1, 1]", "box Bench", "\"size\" must be a number within 0 … 1000"},
};

void PrintTo(const ChangedValue& fixture, std::ostream* out) {
  *out << fixture.fault;
}

class ChangedValueText : public testing::TestWithParam<ChangedValue> {};

TEST_P(ChangedValueText, IsRefusedNamingTheFileTheEntryAndTheRule) {
  const ChangedValue& fixture = GetParam();
  std::string text = fixture.text;
  const std::size_t at = text.find(fixture.from);
  // Stops a row whose search text no longer occurs; replace would throw on npos.
  ASSERT_NE(at, std::string::npos) << fixture.from;
  Content unchanged;
  // Shows that the text is valid before the change, so the refusal further down can only come from
  // the replaced piece.
  ASSERT_NO_THROW(ContentReader::ReadText(fixture.file, text, unchanged));
  text.replace(at, std::string_view(fixture.from).size(), fixture.to);
  // A fresh Content, so that nothing read from the unchanged text is present when the changed one
  // is read.
  Content content;
  try {
    ContentReader::ReadText(fixture.file, text, content);
    FAIL() << fixture.fault << " was read";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.problem().file, fixture.file);
    EXPECT_EQ(error.problem().entry, fixture.entry) << error.what();
    EXPECT_NE(error.problem().rule.find(fixture.rule), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(OneValueEach, ChangedValueText, testing::ValuesIn(kChangedValues));

TEST(ContentReader, ReadsColoursBandsAndDefaults) {
  Content content;
  ContentReader::ReadText("materials.json", R"({"materials": [
      {"name": "red", "color": "#ff000080"},
      {"name": "core", "shader": "Custom/Pencil", "bands": [
        {"color": "#ffffff", "above": 9}, {"color": "#808080", "above": 6},
        {"color": "#404040", "above": 3}, {"color": "#000000"}]}]})",
                          content);
  ASSERT_EQ(content.materials.size(), 2u);
  // Each pair of hex digits is divided by 255: ff gives 1, 00 gives 0, and 80, which is 128, gives
  // the alpha. The comparison is exact, so the reader must arrive at the very same floats.
  EXPECT_EQ(content.materials[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
  // The text names no shader for this material, so this is the default.
  EXPECT_EQ(content.materials[0].shader, "Standard");
  EXPECT_EQ(content.materials[1].bands[2].above, 3.0f);
  // The last band gives no bound and must come out as absent, not as 0, which would be a bound
  // like the others.
  EXPECT_EQ(content.materials[1].bands[3].above, std::nullopt);
  // Six digits carry no alpha, which then counts as full.
  EXPECT_EQ(content.materials[1].bands[3].color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // With no colour of its own the material is opaque white; the colours of its bands do not change
  // that.
  EXPECT_EQ(content.materials[1].color, glm::vec4(1.0f));
}

}  // namespace
