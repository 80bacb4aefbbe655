#include "content/ContentReader.h"

#include <string>

#include <gtest/gtest.h>

#include "content/ContentProblem.h"

namespace {

struct BrokenFile {
  const char* fault;
  const char* file;
  const char* text;
  const char* entry;
  const char* rule;
};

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

TEST(ContentReader, ReadsColoursBandsAndDefaults) {
  Content content;
  ContentReader::ReadText("materials.json", R"({"materials": [
      {"name": "red", "color": "#ff000080"},
      {"name": "core", "shader": "Custom/Pencil", "bands": [
        {"color": "#ffffff", "above": 9}, {"color": "#808080", "above": 6},
        {"color": "#404040", "above": 3}, {"color": "#000000"}]}]})",
                          content);
  ASSERT_EQ(content.materials.size(), 2u);
  EXPECT_EQ(content.materials[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
  EXPECT_EQ(content.materials[0].shader, "Standard");
  EXPECT_EQ(content.materials[1].bands[2].above, 3.0f);
  EXPECT_EQ(content.materials[1].bands[3].above, std::nullopt);
  EXPECT_EQ(content.materials[1].bands[3].color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(content.materials[1].color, glm::vec4(1.0f));
}

}  // namespace
