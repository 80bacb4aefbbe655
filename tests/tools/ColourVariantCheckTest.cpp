#include "content-tools/ColourVariantCheck.h"

#include <string>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"
#include "content/ContentReader.h"

namespace {

const Content& Shipped() {
  static const Content content = ContentReader::ReadFolder(AssetsFolder() / "content");
  return content;
}

MaterialDefinition& Lacquer(Content& content, std::size_t i) {
  return *const_cast<MaterialDefinition*>(content.FindMaterial(content.sets[0].colors[i]));
}

TEST(ColourVariantCheck, ShippedLacquersStayApartUnderEveryCommonDeficiency) {
  for (const ContentProblem& problem : ColourVariantCheck::Check(Shipped())) {
    ADD_FAILURE() << problem.Message();
  }
}

// Red against a green of the same lightness: plain to most players, one hue to a deuteranope.
// The second lacquer is missing from the materials, which must not shift the names reported.
TEST(ColourVariantCheck, NamesBothLacquersThatLookAlike) {
  Content content = Shipped();
  Lacquer(content, 4).color = glm::vec4(0.75f, 0.35f, 0.2f, 1.0f);
  Lacquer(content, 0).color = glm::vec4(0.45f, 0.46f, 0.1f, 1.0f);
  content.sets[0].colors[1] = "lacquer/nowhere";

  std::vector<ContentProblem> problems = ColourVariantCheck::Check(content);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "sets.json");
  EXPECT_EQ(problems[0].entry, "set Meadow");
  const std::string expected =
      "lacquers " + content.sets[0].colors[0] + " and " + content.sets[0].colors[4] + " look alike";
  EXPECT_NE(problems[0].rule.find(expected), std::string::npos) << problems[0].rule;
}

// Teal against green: apart for red- and green-blind players, one hue without blue cones.
TEST(ColourVariantCheck, NamesTheDeficiencyUnderWhichLacquersMerge) {
  Content content = Shipped();
  Lacquer(content, 0).color = glm::vec4(0x4A, 0xA3, 0xA2, 0xFF) / 255.0f;
  Lacquer(content, 1).color = glm::vec4(0x4C, 0x9F, 0x70, 0xFF) / 255.0f;

  std::vector<ContentProblem> problems = ColourVariantCheck::Check(content);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].rule.find("look alike under tritanopia"), std::string::npos)
      << problems[0].rule;
}

}  // namespace
