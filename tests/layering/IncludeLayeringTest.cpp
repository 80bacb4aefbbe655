/*
 * Writes small source trees to the temp folder, runs IncludeLayering::Check on each and compares
 * the lines it returns, in order, with the ones expected. The cases start from one tree that
 * breaks no rule and add a few files to it, so whatever is reported is owed to the addition. Check
 * sees nothing but a folder path, so the files have to be on disk before it is called. A second
 * test covers links that are allowed for a single file.
 */
#include "IncludeLayering.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct File {
  // Relative to the tree's root with forward slashes, the form in which the expected problems
  // begin.
  std::string path;
  std::string text;
};

struct Case {
  std::string name;
  std::vector<File> tree;
  // The problems expected, each as the start of its line ("path:line: quoted include").
  std::vector<std::string> flagged;
};

// A src/ tree of its own for each case, removed afterwards.
class Tree {
 public:
  // The folder name is made of the run's seed and the test's name, so all trees of one test share
  // it and only one may exist at a time. The loop over the cases keeps to this by destroying each
  // tree before the next is made. current_test_info() is null outside a running test, so a Tree
  // cannot be a global.
  explicit Tree(const std::vector<File>& files)
      : root_(std::filesystem::temp_directory_path() /
              ("layering-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A run that was killed leaves its folder behind, and the old files would be checked along
    // with the new ones.
    std::filesystem::remove_all(root_);
    for (const File& file : files) {
      const auto path = root_ / file.path;
      // For a file directly under the root, such as Layer.cpp, this creates the root itself.
      std::filesystem::create_directories(path.parent_path());
      // The temporary stream closes at the end of the statement, so the text is written out before
      // Check reads it. Opening truncates, so a later entry with the same path replaces an earlier
      // one.
      std::ofstream(path) << file.text;
    }
  }
  ~Tree() { std::filesystem::remove_all(root_); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// The tree every case starts from: each layer includes what it builds on, and an engine header
// uses the standard library and glm.
std::vector<File> CleanTree() {
  // Some entries stand for an edge that must stay allowed: the spaces around # in Renderer.h, fmt
  // in an engine .cpp though not in an engine header, and game/Data.cpp reaching up to
  // progression.
  return {
      {"engine/core/Object.h", "#pragma once\n#include <vector>\n#include <glm/vec3.hpp>\n"},
      {"engine/core/Log.cpp", "#include \"engine/core/Object.h\"\n#include <fmt/format.h>\n"},
      {"engine/ui/Image.h", "#pragma once\n#include \"engine/render/Renderer.h\"\n"},
      {"engine/render/Renderer.h", "#pragma once\n  #  include \"engine/core/Object.h\"\n"},
      {"game/Data.cpp", "#include \"game/Data.h\"\n#include \"progression/Analytics.h\"\n"},
      {"game/Data.h", "#pragma once\n#include \"engine/core/Object.h\"\n"},
      {"crafting/Cutter.h", "#pragma once\n#include \"game/Data.h\"\n"},
      {"progression/Analytics.cpp",
       "#include \"crafting/Cutter.h\"\n#include <fmt/format.h>\n#include \"services/Kit.h\"\n"},
      {"services/Kit.h", "#pragma once\n#include \"engine/core/Object.h\"\n"},
      {"protection/Consent.h",
       "#pragma once\n#include \"game/Data.h\"\n#include \"services/Kit.h\"\n"},
      {"content/Loader.cpp", "#include \"protection/Consent.h\"\n#include <nlohmann/json.hpp>\n"},
  };
}

Case With(std::string name, std::vector<File> extra, std::vector<std::string> flagged) {
  std::vector<File> tree = CleanTree();
  tree.insert(tree.end(), extra.begin(), extra.end());
  return {std::move(name), std::move(tree), std::move(flagged)};
}

TEST(IncludeLayering, FlagsEveryEdgeTheLayeringDoesNotAllow) {
  const std::vector<Case> cases{
      With("a clean tree", {}, {}),
      With("the engine includes game code",
           {{"engine/core/Loop.cpp", "#include <vector>\n#include \"game/Data.h\"\n"}},
           {"engine/core/Loop.cpp:2: \"game/Data.h\": the engine never"}),
      With("the engine reaches game code through angle brackets",
           {{"engine/core/Loop.h", "#include <crafting/Cutter.h>\n"}},
           {"engine/core/Loop.h:1: <crafting/Cutter.h>: the engine never"}),
      With("an engine header exposes a third party",
           {{"engine/core/Format.h", "#pragma once\n#include <string>\n#include <fmt/format.h>\n"}},
           {"engine/core/Format.h:3: <fmt/format.h>: an engine header"}),
      With("an engine header includes a computed name",
           {{"engine/ui/Font.h", "#include FT_FREETYPE_H\n"}},
           {"engine/ui/Font.h:1: an engine header includes a computed name"}),
      With("render and ui include each other",
           {{"engine/render/RenderWorld.cpp", "#include \"engine/ui/UiSystem.h\"\n"}},
           {"engine/render/RenderWorld.cpp:1: \"engine/ui/UiSystem.h\": engine/render and "
            "engine/ui include each other",
            "engine/ui/Image.h:2: \"engine/render/Renderer.h\": engine/render and engine/ui "
            "include each other"}),
      With("the game shell includes a higher subsystem through an unlisted link",
           {{"game/Set.cpp", "#include \"progression/Analytics.h\"\n"}},
           {"game/Set.cpp:1: \"progression/Analytics.h\": game does not build on progression"}),
      With("the kit includes the game", {{"services/Kit.cpp", "#include \"game/Data.h\"\n"}},
           {"services/Kit.cpp:1: \"game/Data.h\": services does not build on game"}),
      With("protection includes a subsystem it does not build on",
           {{"protection/Consent.cpp", "#include \"crafting/Cutter.h\"\n"}},
           {"protection/Consent.cpp:1: \"crafting/Cutter.h\": protection does not build on "
            "crafting"}),
      With("a subsystem includes the content layer above it",
           {{"crafting/Pencil.cpp", "#include \"content/Loader.h\"\n"}},
           {"crafting/Pencil.cpp:1: \"content/Loader.h\": crafting does not build on content"}),
      With("a source lies outside every layer", {{"Layer.cpp", "\n"}, {"tools/Preview.cpp", ""}},
           {"Layer.cpp:1: lies in no layer", "tools/Preview.cpp:1: lies in no layer"}),
      With("an include is not named from src/", {{"game/Set.cpp", "#include \"Data.h\"\n"}},
           {"game/Set.cpp:1: \"Data.h\" is not named from src/"}),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Tree tree(c.tree);
    const std::vector<std::string> problems = IncludeLayering::Check(tree.root());
    // Stops on a wrong count, because the loop below indexes flagged by the position in problems.
    // The cases after it are then not run.
    ASSERT_EQ(problems.size(), c.flagged.size()) << ::testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
      // Only the start is compared, so the end of a message can be reworded without touching the
      // table.
      EXPECT_TRUE(problems[i].starts_with(c.flagged[i])) << problems[i];
    }
  }
}

TEST(IncludeLayering, ALinkTheDesignListsIsAllowedFromItsOwnFileOnly) {
  // game/Data.cpp -> progression/Analytics.h is listed; the same include from the header is not.
  const Tree tree(CleanTree());
  std::ofstream(tree.root() / "game/Data.h", std::ios::app)
      << "#include \"progression/Analytics.h\"\n";
  const auto problems = IncludeLayering::Check(tree.root());
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_TRUE(problems[0].starts_with("game/Data.h:3: \"progression/Analytics.h\"")) << problems[0];
}

}  // namespace
