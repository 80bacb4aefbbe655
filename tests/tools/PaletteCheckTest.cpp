/*
 * Tests the contrast formula, the shipped content and a small hand-built screen against the
 * palette rules. The screen starts without a fault; each parameterised case spoils a fresh one and
 * expects either no problem or exactly one, naming the element and the rule. The cases reach
 * elements by index, so the order in which Screen adds them matters.
 */
#include "content-tools/PaletteCheck.h"

#include <string>

#include <gtest/gtest.h>

#include "content-tools/ColourVision.h"
#include "content/ContentFolder.h"
#include "content/ContentReader.h"

namespace {

const Content& Shipped() {
  static const Content content = ContentReader::ReadFolder(AssetsFolder() / "content");
  return content;
}

glm::vec4 Hex(unsigned rgba) {
  return glm::vec4((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF) /
         255.0f;
}

TEST(PaletteCheck, ContrastFollowsTheGuidelinesFormula) {
  // Black against white gives (1 + 0.05) / (0 + 0.05) = 21, the upper end of the scale; equal
  // colours give 1, the lower end.
  EXPECT_NEAR(ColourVision::Contrast(glm::vec3(0.0f), glm::vec3(1.0f)), 21.0f, 1e-3f);
  EXPECT_NEAR(ColourVision::Contrast(glm::vec3(0.4f), glm::vec3(0.4f)), 1.0f, 1e-6f);
  // The art direction's figure for ink on paper.
  EXPECT_NEAR(ColourVision::Contrast(glm::vec3(Hex(0x2B2622FF)), glm::vec3(Hex(0xF6F0E6FF))), 13.2f,
              0.05f);
}

TEST(PaletteCheck, ShippedScreenKeepsToItsPalette) {
  for (const ContentProblem& problem : PaletteCheck::Check(Shipped())) {
    ADD_FAILURE() << problem.Message();
  }
}

// A small screen on the room's blue-grey: a window of paper, a button of ink.
Content Screen() {
  Content content;
  content.environment.background = Hex(0xBFD3DCFF);
  content.layout.file = "layout.json";
  for (const auto& [name, hex] : {std::pair{"ink", 0x2B2622FFu},
                                  {"paper", 0xF6F0E6FFu},
                                  {"inkSoft", 0x62574DFFu},
                                  {"white", 0xFFFFFFFFu}}) {
    content.palette.colors.push_back({name, Hex(hex)});
  }
  // The pointer returned is into the vector and may dangle after the next emplace_back, so it is
  // used only within the same statement.
  const auto element = [&](const char* name, const char* parent, const char* kind,
                           unsigned colour) {
    UiElementDefinition& added = content.layout.elements.emplace_back();
    added.name = name;
    added.parent = parent;
    added.kind = kind;
    added.color = Hex(colour);
    return &added;
  };
  // Window is element 0, Text 1 and Button 2; the faults below rely on these indices.
  element("Window", "", "image", 0xF6F0E6FF);
  element("Text", "Window", "text", 0x2B2622FF)->text = "Hello";
  element("Button", "Window", "button", 0x2B2622FF)->text = "Go";
  content.layout.elements[2].textColor = Hex(0xFFFFFFFF);
  return content;
}

// One way to spoil the screen. The lambdas capture nothing, which lets them convert to the plain
// function pointer.
struct Fault {
  const char* what;
  void (*spoil)(Content&);
  const char* element;  // empty: no problem expected
  const char* rule;
};

class PaletteFault : public testing::TestWithParam<Fault> {};

TEST_P(PaletteFault, IsFoundAndNamed) {
  Content content = Screen();
  GetParam().spoil(content);
  const std::vector<ContentProblem> problems = PaletteCheck::Check(content);
  if (std::string(GetParam().element).empty()) {
    // The message is streamed only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().Message();
    return;
  }
  // Exactly one, so a fault that also sets off a second rule fails here.
  ASSERT_EQ(problems.size(), 1u) << GetParam().what;
  EXPECT_EQ(problems[0].entry, std::string("element ") + GetParam().element);
  EXPECT_NE(problems[0].rule.find(GetParam().rule), std::string::npos) << problems[0].rule;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PaletteFault,
    testing::Values(
        Fault{"as authored", [](Content&) {}, "", ""},
        Fault{"ink label on an ink button",
              [](Content& c) { c.layout.elements[2].textColor = Hex(0x2B2622FF); }, "Button",
              "contrast of 1.00, at least 4.5 needed for body text"},
        // inkSoft on ink is about 2.1:1: too little for a title as well.
        Fault{"a soft title on a dark window",
              [](Content& c) {
                c.layout.elements[0].color = Hex(0x2B2622FF);
                c.layout.elements[1].color = Hex(0x62574DFF);
                // The size moves the text under the rule for large text, and both new colours are
                // in the palette, so contrast is the one thing wrong.
                c.layout.elements[1].fontSize = 72;
              },
              "Text", "needed for large text"},
        // White on paper-blue room (1.6:1) fails; the window's alpha lets the room through.
        Fault{"a window faded to nothing",
              [](Content& c) {
                // Only the alpha changes; the colour itself is still paper, so the palette rule
                // stays quiet and the text is judged against the room.
                c.layout.elements[0].color = Hex(0xF6F0E600);
                c.layout.elements[1].color = Hex(0xFFFFFFFF);
              },
              "Text", "on #BFD3DC"},
        Fault{"a colour off the palette",
              [](Content& c) { c.layout.elements[0].color = Hex(0xF6F0E7FF); }, "Window",
              "\"color\" #F6F0E7 is not a colour of the palette"},
        Fault{"a translucent palette colour",
              [](Content& c) { c.layout.elements[0].color = Hex(0xF6F0E6F0); }, "", ""},
        Fault{"a shadow off the palette",
              [](Content& c) {
                c.layout.elements[2].shadow = 8.0f;
                c.layout.elements[2].shadowColor = Hex(0x123456FF);
              },
              "Button", "\"shadowColor\" #123456"}));

}  // namespace
