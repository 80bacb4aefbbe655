/*
 * Runs the content checker over the shipped definitions, which must pass, and over copies with one
 * fault each, which must be refused. Shipped() holds the unedited Content; a row of kBroken
 * supplies the edit and the file, entry and rule expected, and the parameterised test applies the
 * edit to a copy. Further problems do not fail a row, since one edit can break several rules. The
 * remaining tests cover the size of the shipped sets, a longer list of score marks and the
 * rounding of edge points.
 */
#include "content/ContentChecker.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"
#include "content/ContentProblem.h"
#include "content/ContentReader.h"

namespace {

// Binary mode hands over the bytes as they are in the file, with no line ends converted. A table
// that could not be opened would give empty text, which the checker takes as leave to skip the
// translated-name rule, so the row with the untranslated pencil depends on a real table.
std::string Translations() {
  std::ifstream in(AssetsFolder() / "translations.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Read once, on the first call, and shared by the tests after that. It is const, so a test that
// needs other values must edit a copy.
const Content& Shipped() {
  static const Content content = ContentReader::ReadFolder(AssetsFolder() / "content");
  return content;
}

std::string Describe(const std::vector<ContentProblem>& problems) {
  std::string text;
  for (const ContentProblem& problem : problems) {
    text += problem.Message() + "\n";
  }
  return text;
}

TEST(ContentChecker, AcceptsTheShippedContent) {
  std::vector<ContentProblem> problems = ContentChecker::Check(Shipped(), Translations());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(ContentChecker, ShippedSetsHaveSixToTenPencilsOfGrowingDifficulty) {
  // Rows of kBroken reach up to sets[2], and the badge message they expect counts three sets.
  ASSERT_GE(Shipped().sets.size(), 3u);
  EXPECT_EQ(Shipped().sets[0].pencils[0].cutters.size(), 1u);
  for (const SetDefinition& set : Shipped().sets) {
    EXPECT_GE(set.pencils.size(), 6u) << set.name;
    EXPECT_LE(set.pencils.size(), 10u) << set.name;
  }
}

// One fault each, made on a copy of the shipped content; the message must name the file, the
// entry and the rule.
struct BrokenFixture {
  const char* fault;
  std::function<void(Content&)> breakIt;
  // Compared whole, while entry and rule need only occur somewhere in the problem's text. A row
  // can therefore leave out the set's name or the end of a long message.
  const char* file;
  const char* entry;
  const char* rule;
};

// Taken by position. Rows that use it expect "set Meadow" in the entry, so that set must stay
// first.
SetDefinition& Meadow(Content& c) {
  return c.sets[0];
}
CutterDefinition& Cutter(Content& c, const char* name) {
  // The cast drops the const of the pointer FindCutter returns; the Content itself is a non-const
  // copy, so writing to it is allowed. The name must exist, since the pointer is dereferenced at
  // once. Pencils refer to cutters by name, so an edit reaches every pencil that lists this one.
  return *const_cast<CutterDefinition*>(c.FindCutter(name));
}
PartDefinition& Lacquer(Content& c) {
  return c.bodies[0].parts[0];
}

const BrokenFixture kBroken[] = {
    {"too few rings",
     [](Content& c) {
       // All parts get 4, so their counts still agree and the minimum of 5 rings is what the row
       // breaks.
       for (auto& p : c.bodies[0].parts)
         p.count.x = 4;
     },
     "bodies.json", "body round, part #1", "count.x (rings) must be at least 5"},
    {"too few vertices per ring",
     [](Content& c) {
       for (auto& p : c.bodies[0].parts)
         p.count.y = 3;
     },
     "bodies.json", "body round, part #1", "count.y (vertices per ring) must be at least 4"},
    {"parts with different counts", [](Content& c) { c.bodies[0].parts[2].count.y = 30; },
     "bodies.json", "body round, part #3", "count must be the same for every part"},
    {"parts with different lengths", [](Content& c) { c.bodies[0].parts[1].size.x = 9; },
     "bodies.json", "body round, part #2", "same ring spacing"},
    {"parts out of order",
     [](Content& c) { std::swap(c.bodies[0].parts[0], c.bodies[0].parts[2]); }, "bodies.json",
     "body round", "Color (lacquer), Wood, Rod (core)"},
    {"angle steps too coarse for the turning contact",
     [](Content& c) {
       // 12 clears the minimum of 4 vertices per ring, so the row reaches the separate rule on the
       // turning contact.
       for (auto& p : c.bodies[0].parts)
         p.count.y = 12;
     },
     "bodies.json", "body round, part #1", "steady turning contact"},
    {"shavings too short to curl", [](Content& c) { Lacquer(c).spiralLenght = 0.6f; },
     "bodies.json", "body round, part #1", "shavings too short to curl"},
    {"cutter step off the ring spacing", [](Content& c) { Cutter(c, "Cone").step = 0.1f; },
     "sets.json", "set Meadow, pencil Sprout, cutter Cone", "must equal the ring spacing"},
    {"edge past the tip", [](Content& c) { Cutter(c, "Cone").offset.x = 8.5f; }, "sets.json",
     "set Meadow, pencil Sprout, cutter Cone", "outside the carvable rings"},
    {"edge over the stub", [](Content& c) { Cutter(c, "Groove").offset.x = 1.0f; }, "sets.json",
     "pencil Clover, cutter Groove", "outside the carvable rings"},
    {"no shaving direction", [](Content& c) { Cutter(c, "Cone").directions.clear(); },
     "cutters.json", "cutter Cone", "directions must have 1 to 4 entries"},
    {"five shaving directions",
     [](Content& c) { Cutter(c, "Cone").directions.assign(5, glm::vec3(0, -1, 0)); },
     "cutters.json", "cutter Cone", "directions must have 1 to 4 entries"},
    {"a one-point edge", [](Content& c) { Cutter(c, "Cone").size.x = 0.05f; }, "cutters.json",
     "cutter Cone", "at least 2 points"},
    {"target beyond the drag limits", [](Content& c) { Cutter(c, "Cone").offset.y = -10.5f; },
     "sets.json", "pencil Sprout, cutter Cone", "outside the drag limits"},
    {"target out of reach only in the tutorial",
     [](Content& c) { c.scene.pencilPosition.x = -11.5f; }, "sets.json",
     "pencil Sprout, cutter Cone", "(in the tutorial)"},
    {"a later pencil of the tutorial set with its mark out of reach",
     [](Content& c) { Cutter(c, "Groove").offset.x = 4.5f; }, "sets.json",
     "set Meadow, pencil Clover, cutter Groove", "(in the tutorial)"},
    {"sets whose bodies have other vertices per ring",
     [](Content& c) {
       // The edit is made on the round body, yet the hexagonal one is reported, because the body
       // of set Meadow is the measure the others are held to.
       for (auto& p : c.bodies[0].parts)
         p.count.y = 32;
     },
     "bodies.json", "body hexagonal, part #1", "must match body round (set Meadow"},
    {"sets whose bodies have other ring spacings",
     [](Content& c) {
       // Every part of the body changes, so the parts still share one spacing. With the counts
       // left as they were, the new length alone moves that spacing away from the round body's.
       for (auto& p : c.bodies[2].parts)
         p.size.x = 9.6f;
     },
     "bodies.json", "body triangular, part #3", "must match body round"},
    {"target above the axis", [](Content& c) { Cutter(c, "Cone").offset.y = 0.5f; }, "sets.json",
     "pencil Sprout, cutter Cone", "breaks the pencil"},
    {"pencil name colliding with the selected index",
     [](Content& c) { Meadow(c).pencils[1].name = "Index"; }, "sets.json",
     "set Meadow, pencil Index", "collides with a progress key"},
    {"pencil name colliding with a bought variant",
     [](Content& c) { Meadow(c).pencils[1].name = "Shape12"; }, "sets.json",
     "set Meadow, pencil Shape12", "collides with a progress key"},
    {"two pencils of one name in different sets",
     [](Content& c) { c.sets[2].pencils[0].name = "sprout"; }, "sets.json",
     "set Ember, pencil sprout", "used twice"},
    {"a name that cannot be a file", [](Content& c) { Meadow(c).pencils[1].name = "Reed/2"; },
     "sets.json", "pencil Reed/2", "letters, digits"},
    {"an untranslated pencil", [](Content& c) { Meadow(c).pencils[1].name = "Bramble"; },
     "sets.json", "pencil Bramble", "translation table"},
    {"a pencil without phases", [](Content& c) { Meadow(c).pencils[1].cutters.clear(); },
     "sets.json", "pencil Reed", "1 to 4 phases"},
    {"an unknown cutter", [](Content& c) { Meadow(c).pencils[1].cutters[0] = "Spoon"; },
     "sets.json", "pencil Reed", "\"Spoon\" is not in cutters.json"},
    {"thresholds not ascending",
     [](Content& c) {
       // Each value lies within 1 … 100; only the order is wrong, as 75 follows 90.
       c.scene.thresholds = {50, 90, 75};
     },
     "scene.json", "thresholds", "rise strictly within 1 … 100"},
    {"threshold above 100",
     [](Content& c) {
       c.scene.thresholds = {50, 75, 101};
     },
     "scene.json", "thresholds", "rise strictly within 1 … 100"},
    {"threshold of zero",
     [](Content& c) {
       c.scene.thresholds = {0, 75, 90};
     },
     "scene.json", "thresholds", "rise strictly within 1 … 100"},
    {"two thresholds",
     [](Content& c) {
       c.scene.thresholds = {50, 90};
       // One material goes as well, so two marks still have two materials and the number of marks
       // is the fault.
       c.badges.materials.pop_back();
     },
     "scene.json", "thresholds", "at least three marks"},
    // Badges: names are storage keys, one collection badge per set, a material per mark.
    {"a material short of the marks", [](Content& c) { c.badges.materials.pop_back(); },
     "badges.json", "materials", "one material per score mark (3), not 2"},
    {"an unknown badge material", [](Content& c) { c.badges.materials[1] = "badge/tin"; },
     "badges.json", "materials", "\"badge/tin\" is not in materials.json"},
    {"a set without its collection badge", [](Content& c) { c.badges.collection.pop_back(); },
     "badges.json", "collection", "one collection badge per set (3), not 2"},
    {"a first collection badge not owned",
     [](Content& c) { c.badges.collection[0].defaultUnlocked = 0; }, "badges.json",
     "badge Meadow Medal", "needs \"defaultUnlocked\": 1"},
    {"a badge name in two groups",
     [](Content& c) { c.badges.mystery[2].name = c.badges.shop[0].name; }, "badges.json",
     "badge Dawn Star", "used twice (badge names are storage keys)"},
    {"an empty badge name", [](Content& c) { c.badges.shop[1].name.clear(); }, "badges.json",
     "badge ", "letters, digits"},
    // The result screen colours and lights a star per threshold passed.
    {"a star colour short", [](Content& c) { c.scene.starColors.pop_back(); }, "scene.json",
     "finishStage", "\"colors\" needs an unlit colour and one per threshold: 4 at least, 3"},
    {"a star short",
     [](Content& c) {
       // Without this element there are two stars for three thresholds.
       std::erase_if(c.layout.elements,
                     [](const UiElementDefinition& e) { return e.name == "Star 3"; });
     },
     "layout.json", "", "needs a \"star\" per threshold: 3 at least, 2 given"},
    {"a phase icon short",
     [](Content& c) {
       std::erase_if(c.layout.elements,
                     [](const UiElementDefinition& e) { return e.name == "Result phase 4"; });
     },
     "layout.json", "", "needs a \"finishPhase\" per cutter of the pencil with most: 4"},
    {"a missing wood", [](Content& c) { c.bodies[0].wood = "wood/oak"; }, "bodies.json",
     "body round", "not in materials.json"},
    {"a mystery box part of a missing material",
     [](Content& c) { c.scene.misteryParts[0].material = "mystery/gold"; }, "scene.json",
     "mystery box part Bottom", "not in materials.json"},
    // A second definition of a name that is looked up would never be found.
    {"a material named twice", [](Content& c) { c.materials.push_back(c.materials[3]); },
     "materials.json", "material ", "used by an earlier material"},
    {"a body named twice", [](Content& c) { c.bodies.push_back(c.bodies[0]); }, "bodies.json",
     "body round", "used by an earlier body"},
    {"a cutter named twice", [](Content& c) { c.cutters.push_back(Cutter(c, "Groove")); },
     "cutters.json", "cutter Groove", "used by an earlier cutter"},
    {"a set named twice",
     [](Content& c) {
       c.sets.push_back(c.sets[1]);
       // Pencil names may not occur twice across sets, so those of the copy get a suffix. The
       // set's own name, Harbour, stays and is the repeated one.
       for (auto& pencil : c.sets.back().pencils)
         pencil.name += " Two";
       c.sets.back().basicPencil += " Two";
     },
     "sets.json", "set Harbour", "used by an earlier set"},
    // Bounds on what is built from products of values that are each within their own bounds.
    {"a part of more vertices than a mesh may hold",
     [](Content& c) {
       // 4096 is the most the reader accepts for a single count, yet the product is 16,777,216
       // vertices against a limit of 65,536, so only a check of the product can catch it.
       for (auto& p : c.bodies[0].parts)
         p.count = {4096, 4096};
     },
     "bodies.json", "body round, part #1", "count.x × count.y (vertices) must be at most 65536"},
    {"templates of more vertices than start-up may build",
     [](Content& c) {
       // 1024 × 64 is 65,536, exactly what one part may hold, so no part is refused by itself; the
       // sum over the templates goes too far. All bodies change alike to keep their counts equal.
       for (auto& body : c.bodies)
         for (auto& p : body.parts)
           p.count = {1024, 64};
     },
     "sets.json", "", "the templates would hold"},
    {"an edge of millions of points", [](Content& c) { Cutter(c, "Cone").step = 1e-7f; },
     "cutters.json", "cutter Cone", "at most 1024 points"},
    {"shavings of millions of columns",
     [](Content& c) {
       Lacquer(c).spiralRadius = 1e-4f;
       Lacquer(c).spiralLenght = 1000.0f;
     },
     "bodies.json", "body round, part #1", "shavings too long"},
};

// GoogleTest finds this by argument-dependent lookup and prints the fault as the parameter;
// without it a report would show the raw bytes of the struct.
void PrintTo(const BrokenFixture& fixture, std::ostream* out) {
  *out << fixture.fault;
}

class BrokenContent : public testing::TestWithParam<BrokenFixture> {};

TEST_P(BrokenContent, IsRejectedWithItsFileEntryAndRule) {
  const BrokenFixture& fixture = GetParam();
  // The copy keeps the edit away from the shared Content and so from the rows that run later.
  Content content = Shipped();
  fixture.breakIt(content);
  std::vector<ContentProblem> problems = ContentChecker::Check(content, Translations());
  ASSERT_FALSE(problems.empty()) << fixture.fault;
  bool found = false;
  for (const ContentProblem& problem : problems) {
    // One problem has to match in all three fields; the file of one and the rule of another do not
    // make a hit. An earlier hit is kept whatever follows.
    found = found || (problem.file == fixture.file &&
                      problem.entry.find(fixture.entry) != std::string::npos &&
                      problem.rule.find(fixture.rule) != std::string::npos);
  }
  EXPECT_TRUE(found) << fixture.fault << " gave:\n" << Describe(problems);
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenContent, testing::ValuesIn(kBroken));

// More marks than three are allowed, with a material for each.
TEST(ContentChecker, AcceptsFourScoreMarksWithFourMaterialsColoursAndStars) {
  Content content = Shipped();
  // Four marks call for four materials, four stars and five star colours, the unlit one included.
  // The steps below add one of each to the shipped content; leaving one out would break the rule
  // that counts it.
  content.scene.thresholds = {40, 60, 80, 95};
  content.badges.materials.push_back("badge/gold");
  content.scene.starColors.push_back(content.scene.starColors.back());
  const auto star = std::find_if(content.layout.elements.begin(), content.layout.elements.end(),
                                 [](const UiElementDefinition& e) { return e.role == "star"; });
  ASSERT_NE(star, content.layout.elements.end());
  // Copied out first, since it needs a name of its own and insert may move the elements that star
  // points into.
  UiElementDefinition fourth = *star;
  fourth.name = "Star 4";
  content.layout.elements.insert(star + 1, fourth);
  const std::vector<ContentProblem> problems = ContentChecker::Check(content, Translations());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(ContentChecker, EdgePointsRoundHalvesToEven) {
  CutterDefinition cutter;
  cutter.step = 0.1f;
  cutter.size.x = 2.0f;
  // 2.0 / 0.1 is 20 steps, and a point at both ends makes 21.
  EXPECT_EQ(ContentChecker::EdgePoints(cutter), 21);
  cutter.step = 1.0f;
  cutter.size.x = 2.5f;  // 2.5 rounds to 2
  // Rounding halves upwards would give 3 steps and so 4 points here.
  EXPECT_EQ(ContentChecker::EdgePoints(cutter), 3);
  cutter.size.x = 3.5f;  // 3.5 rounds to 4
  EXPECT_EQ(ContentChecker::EdgePoints(cutter), 5);
}

}  // namespace
