/*
 * Checks the rules for the screen layout by starting from the shipped layout.json, which must
 * pass, and breaking one thing at a time. Each test reads its own copy, changes an element found
 * by name, and compares the wording of the problem that the checker reports. Two kinds of failure
 * are kept apart: LayoutChecker collects broken rules in a list, while ContentReader stops at a
 * misspelt field by throwing. Because the cases name real elements, renaming one in the content
 * means changing it here too.
 */
#include "content/LayoutChecker.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "content/ContentDefinitions.h"
#include "content/ContentProblem.h"
#include "content/ContentReader.h"

namespace {

// Only the layout file is read, and the rest of the content stays at its defaults. Every call
// reads the file again, so a change made by one case cannot reach the next.
LayoutDefinition ShippedLayout() {
  std::ifstream in(AssetsFolder() / "content" / "layout.json");
  std::stringstream text;
  text << in.rdbuf();
  Content content;
  ContentReader::ReadText("layout.json", text.str(), content);
  return content.layout;
}

// The pointer leads into the layout's own list, so changes through it alter the layout, and it
// holds only while no element is added or removed.
UiElementDefinition* Find(LayoutDefinition& layout, const std::string& name) {
  for (UiElementDefinition& element : layout.elements) {
    if (element.name == name) {
      return &element;
    }
  }
  return nullptr;
}

}  // namespace

TEST(LayoutChecker, TheShippedLayoutKeepsEveryRule) {
  const std::vector<ContentProblem> problems = LayoutChecker::Check(ShippedLayout());
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front().Message();
}

TEST(LayoutChecker, OneBrokenElementIsNamedWithItsRule) {
  // `element` names what to look up before the change and `entry` what the problem must name after
  // it. They differ when the change is the name itself: Money renamed to Balance is reported as
  // "element Balance".
  struct Case {
    const char* element;
    std::function<void(UiElementDefinition&)> breakIt;
    const char* entry;
    const char* rule;
  };
  // Parents must come earlier in the list, so HUD under Money is refused although both exist. In
  // the banner cases, moving Play to 220 puts its lower edge at 140, which is 80 below its
  // position and under the banner's 200.
  const Case cases[] = {
      {"Money", [](UiElementDefinition& e) { e.name = "Balance"; }, "element Balance",
       "two elements are called \"Balance\""},
      {"Money", [](UiElementDefinition& e) { e.parent = "Nowhere"; }, "element Money",
       "its parent \"Nowhere\" is not an element listed before it"},
      {"HUD", [](UiElementDefinition& e) { e.parent = "Money"; }, "element HUD",
       "its parent \"Money\" is not an element listed before it"},
      {"Money", [](UiElementDefinition& e) { e.kind = "label"; }, "element Money",
       "\"kind\" must be panel, image, text, button, toggle, slider or offer"},
      {"Money", [](UiElementDefinition& e) { e.kind = "image"; }, "element Money",
       "the role \"moneyText\" needs a text"},
      {"Add money", [](UiElementDefinition& e) { e.role = "moneyText"; }, "element Add money",
       "the role \"moneyText\" is already filled by \"Money\""},
      {"Money", [](UiElementDefinition& e) { e.role = "wallet"; }, "element Money",
       "\"role\" \"wallet\" is not a link of the screen"},
      {"Close", [](UiElementDefinition& e) { e.action = "Explode"; }, "element Close",
       "\"action\" \"Explode\" is not a call the screen offers"},
      {"Money", [](UiElementDefinition& e) { e.action = "SettingsShow"; }, "element Money",
       "only a button has an \"action\""},
      {"Zoom",
       [](UiElementDefinition& e) {
         // Equal ends are refused as well, since the upper step must be strictly higher.
         e.range = {4.0f, 4.0f};
       },
       "element Zoom", "a slider's \"range\" must run from a lower to a higher step"},
      {"Money", [](UiElementDefinition& e) { e.stage = "set"; }, "element Money",
       "\"stage\" must be set, pencil, cut or finish, on an element without a parent"},
      {"Shelf", [](UiElementDefinition& e) { e.stage = "lathe"; }, "element Shelf",
       "\"stage\" must be set, pencil, cut or finish, on an element without a parent"},
      {"Get money", [](UiElementDefinition& e) { e.control = "Game"; }, "element Get money",
       "an offer's \"control\" must be PencilStage, FinishStage, Badges or MisteryBox"},
      {"Play", [](UiElementDefinition& e) { e.control = "PencilStage"; }, "element Play",
       "only an offer has a \"control\""},
      {"HUD",
       [](UiElementDefinition& e) {
         // Only x is out of order, 0.5 against 0.2, which shows that one axis is enough to break
         // the rule.
         e.anchorMin = {0.5f, 0.5f};
         e.anchorMax = {0.2f, 1.0f};
       },
       "element HUD", "\"anchorMin\" must not lie beyond \"anchorMax\""},
      // The banner's strip along the bottom: a stage's control there, also inside a full-screen
      // panel of the stage, keeps its lower edge above it.
      {"Play", [](UiElementDefinition& e) { e.position.y = 220.0f; }, "element Play",
       "a stage's control on the bottom edge must clear the banner: its lower edge 140 is below "
       "\"bannerHeight\" 200"},
      {"Mistery later", [](UiElementDefinition& e) { e.position.y = 100.0f; },
       "element Mistery later",
       "a stage's control on the bottom edge must clear the banner: its lower edge 40 is below "
       "\"bannerHeight\" 200"},
  };
  for (const Case& c : cases) {
    LayoutDefinition layout = ShippedLayout();
    UiElementDefinition* element = Find(layout, c.element);
    ASSERT_NE(element, nullptr) << c.element;
    c.breakIt(*element);
    const std::vector<ContentProblem> problems = LayoutChecker::Check(layout);
    // One change can break several rules: giving Money the role "wallet" also leaves "moneyText"
    // unfilled. Only the first problem is compared, so the checker must report the broken element
    // before such consequences.
    ASSERT_FALSE(problems.empty()) << c.rule;
    EXPECT_EQ(problems.front().file, "layout.json");
    EXPECT_EQ(problems.front().entry, c.entry);
    EXPECT_EQ(problems.front().rule, c.rule);
  }
}

TEST(LayoutChecker, ALinkNoElementFillsIsNamed) {
  LayoutDefinition layout = ShippedLayout();
  // The element itself stays in the layout and only its link is cleared, so the missing role is
  // the single problem.
  Find(layout, "Fps")->role.clear();
  const std::vector<ContentProblem> problems = LayoutChecker::Check(layout);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.front().rule, "no element has the role \"fpsText\"");
}

TEST(LayoutChecker, TheBadgesPanelNeedsATabAndAPagePerGroup) {
  LayoutDefinition layout = ShippedLayout();
  // Of the three tabs two keep their role, which is the 2 in the message. This role is filled once
  // per group, unlike "moneyText", which takes a single element.
  Find(layout, "Mystery tab")->role.clear();
  const std::vector<ContentProblem> problems = LayoutChecker::Check(layout);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.front().rule,
            "the badges panel needs one \"badgeTab\" per group (collection, shop, mystery), not 2");
}

TEST(LayoutChecker, AMisspeltFieldStopsTheReadNamingTheElement) {
  Content content;
  try {
    ContentReader::ReadText("layout.json",
                            R"({"canvas": [1080, 1920], "elements": [
                                 {"name": "Money", "kind": "text", "colour": "#FFFFFF"}]})",
                            content);
    // Reached only if the misspelt field was accepted. An exception of another type than
    // ContentError is not caught here and fails the test too.
    FAIL() << "the file was read";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.problem().file, "layout.json");
    EXPECT_EQ(error.problem().entry, "element Money");
    EXPECT_EQ(error.problem().rule, "unknown field \"colour\"");
  }
}
