/*
 * Checks that the includes of a source tree respect the order of its layers. Check walks the tree,
 * assigns files to layers by their first folder, and reads the #include lines as text without a
 * preprocessor. An include passes if it stays in its layer, points to a layer below, or matches a
 * cross link listed by exact file; engine headers are further limited in the libraries they may
 * name. Includes between engine modules are gathered on the way and judged at the end, since a
 * mutual dependency shows only once the files have been read.
 */
#include "IncludeLayering.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

namespace {

struct Layer {
  std::string_view folder;
  // The layers below, which its files may include. The same order as the libraries of
  // src/CMakeLists.txt.
  std::vector<std::string_view> buildsOn;
};

// The table is built once and lives until the program ends, so the pointers FindLayer hands out
// stay valid and can be compared to see whether two files share a layer. Each list must be
// complete, because the check does not follow the layers below to theirs. Protection and
// progression leave each other out, so neither may include the other.
const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers{
      {"engine", {}},
      {"services", {"engine"}},
      {"game", {"engine", "services"}},
      {"crafting", {"engine", "services", "game"}},
      {"progression", {"engine", "services", "game", "crafting"}},
      {"protection", {"engine", "services", "game"}},
      {"content", {"engine", "services", "game", "crafting", "progression", "protection"}},
      {"app", {"engine", "services", "game", "crafting", "progression", "protection", "content"}},
  };
  return layers;
}

// Links from a lower subsystem to a higher one that the game's design itself asks for. Listed by
// file, so that a new one is a decision made here rather than a habit that spreads.
struct CrossLink {
  // Path relative to the checked root, with forward slashes; FindCrossLink compares it and the
  // include name character by character.
  std::string_view from;
  std::string_view to;
  std::string_view reason;
};

constexpr std::array kCrossLinks{
    CrossLink{"game/BasicBehaviour.cpp", "progression/Ad.h",
              "the shared static link to the ad policy is found in the scene on first use"},
    CrossLink{
        "game/Data.cpp", "progression/Analytics.h",
        "clearing the progress tells analytics, which moves the player to the other test group"},
    CrossLink{"crafting/Pencil.cpp", "progression/Analytics.h",
              "a pencil reports its break and the change of its score as analytics events"},
    CrossLink{"crafting/Pencil.cpp", "progression/Badge.h",
              "a pencil carries a copy of the badge it was finished with"},
    CrossLink{"crafting/Pencil.cpp", "progression/Badges.h",
              "the badge a pencil carries is looked up in the badge collection by index"},
    CrossLink{"crafting/Pencil.cpp", "progression/PencilStage.h",
              "a pencil's shape indexes the Pencil stage's colour templates"},
    CrossLink{"game/Game.cpp", "crafting/CutStage.h",
              "the controller starts, enters and resets the four stages"},
    CrossLink{"game/Game.cpp", "progression/PencilStage.h",
              "the controller starts, enters and resets the four stages; a retry rebuilds the "
              "pencil from its colour template"},
    CrossLink{"game/Game.cpp", "progression/FinishStage.h",
              "the controller starts, enters and resets the four stages"},
    CrossLink{"game/Game.cpp", "crafting/Pencil.h",
              "the controller reads the current pencil's score and rebuilds or destroys it"},
    CrossLink{"game/Game.cpp", "crafting/Effect.h",
              "every button press and every balance change plays its feedback"},
    CrossLink{"game/Game.cpp", "progression/Analytics.h",
              "the stage flow reports the start, end and retry of each level"},
    CrossLink{"game/Game.cpp", "progression/Ad.h",
              "an interstitial may run between the Finish stage and the next stage"},
    CrossLink{"game/Game.cpp", "progression/Badges.h",
              "the controller starts and opens the badges panel and reads its pass mark"},
    CrossLink{"game/Game.cpp", "progression/Badge.h",
              "a wholly unlocked set unlocks the next collection badge"},
    CrossLink{"game/Game.cpp", "protection/AuthenticatedManager.h",
              "the start-up ends in the consent chain of the protection layer"},
    CrossLink{"game/Game.cpp", "protection/PrivacyPolicy.h",
              "the start-up ends in the consent chain of the protection layer"},
    CrossLink{"game/Game.cpp", "protection/RealNameCertification.h",
              "the start-up initialises every panel, the protection ones included"},
    CrossLink{"game/Game.cpp", "protection/RuntimePermissions.h",
              "the start-up ends in the consent chain of the protection layer"},
    // The debug panel's buttons reach what they unlock; the rate prompt clicks and reports.
    CrossLink{"game/Cheats.cpp", "crafting/Effect.h", "every debug button but the timers clicks"},
    CrossLink{"game/Cheats.cpp", "crafting/Pencil.h",
              "the debug panel unlocks every pencil and deletes its saved carving"},
    CrossLink{"game/Cheats.cpp", "progression/Ad.h", "the debug panel switches ads off and on"},
    CrossLink{"game/Cheats.cpp", "progression/Badge.h", "the debug panel owns every badge"},
    CrossLink{"game/Cheats.cpp", "progression/Badges.h",
              "the debug panel walks the badge groups to own every badge"},
    CrossLink{"game/Cheats.cpp", "progression/PencilStage.h",
              "the debug panel unlocks every colour variant and hides its price"},
    CrossLink{"game/Rate.cpp", "crafting/Effect.h", "the prompt's buttons click"},
    CrossLink{"game/Rate.cpp", "progression/Analytics.h",
              "going to the store is an analytics event"},
    // End of the debug panel and the rate prompt.
    CrossLink{"game/Set.cpp", "crafting/Pencil.h",
              "a set is wholly unlocked when each of its pencils is"},
    CrossLink{"game/SetStage.cpp", "crafting/Pencil.h",
              "the shelf shows, selects and hands over pencils"},
    CrossLink{"game/SetStage.cpp", "crafting/Effect.h", "a tap on a pencil or a button clicks"},
    CrossLink{"game/SetStage.cpp", "progression/Badge.h",
              "a newly opened set presents its collection badge unless it is owned"},
    CrossLink{"game/SetStage.cpp", "progression/Badges.h",
              "a newly opened set owns and chooses its collection badge"},
    CrossLink{"game/SetStage.cpp", "progression/MisteryBox.h",
              "the shelf offers the mystery box before anything else"},
    CrossLink{"game/SetStage.cpp", "progression/PencilStage.h",
              "the chosen pencil is prepared from its colour template before the round"},
    CrossLink{"game/Settings.cpp", "crafting/Effect.h", "every settings change plays the click"},
    CrossLink{"game/Settings.cpp", "progression/Analytics.h",
              "each settings change is an analytics event"},
    CrossLink{"protection/RealNameCertification.cpp", "crafting/Effect.h",
              "every button press on the real-name panels clicks"},
};

// Engine modules that may depend on each other one way only; which way is theirs to choose.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kOneWayPairs{{
    {"engine/render", "engine/ui"},
}};

// The headers of the C++ standard library (C++23), the C ones in their <cname> form.
// clang-format off
constexpr std::string_view kStandardHeaders[] = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
    "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath",
    "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine", "csetjmp",
    "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar",
    "cwchar", "cwctype", "deque", "exception", "execution", "expected", "filesystem", "flat_map",
    "flat_set", "format", "forward_list", "fstream", "functional", "future", "generator",
    "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch",
    "limits", "list", "locale", "map", "mdspan", "memory", "memory_resource", "mutex", "new",
    "numbers", "numeric", "optional", "ostream", "print", "queue", "random", "ranges", "ratio",
    "regex", "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span",
    "spanstream", "sstream", "stack", "stacktrace", "stdexcept", "stdfloat", "stop_token",
    "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple",
    "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray",
    "variant", "vector", "version",
};
// clang-format on

bool IsStandard(std::string_view header) {
  // Whole names are compared, so vector is found while a C header such as stdio.h is not and gets
  // reported in an engine header.
  return std::find(std::begin(kStandardHeaders), std::end(kStandardHeaders), header) !=
         std::end(kStandardHeaders);
}

bool IsHeader(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  // An .inc file counts as a header too, so one in the engine falls under the engine header rules.
  return extension == ".h" || extension == ".hpp" || extension == ".inc";
}

bool IsSource(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  return IsHeader(file) || extension == ".cpp" || extension == ".cc";
}

// Without a slash find gives npos and substr returns the whole name, so Check tests for the slash
// itself before it takes the result for a folder.
std::string_view FirstFolder(std::string_view path) {
  return path.substr(0, path.find('/'));
}

// "engine/render" for anything under src/engine/render/.
std::string_view EngineModule(std::string_view path) {
  // For engine/render/Mesh.h the slashes are at 6 and 13, and the first 13 characters are
  // engine/render. A file directly in engine/ has no second slash and counts as a module of its
  // own. If there is no slash at all, first + 1 wraps to 0 and the second search fails too.
  const std::size_t first = path.find('/');
  const std::size_t second = path.find('/', first + 1);
  return second == std::string_view::npos ? path : path.substr(0, second);
}

// Null means the folder is no layer, as for glm, and the caller decides whether that is allowed.
const Layer* FindLayer(std::string_view folder) {
  for (const Layer& layer : Layers()) {
    if (layer.folder == folder) {
      return &layer;
    }
  }
  return nullptr;
}

// Direction matters: a link from game/Rate.cpp to crafting/Effect.h permits nothing the other way,
// nor for another file in game.
const CrossLink* FindCrossLink(std::string_view from, std::string_view to) {
  for (const CrossLink& link : kCrossLinks) {
    if (link.from == from && link.to == to) {
      return &link;
    }
  }
  return nullptr;
}

struct Include {
  int line = 0;
  // The name between the delimiters; empty for a computed include (#include SOME_MACRO).
  std::string name;
  bool angled = false;
};

// The #include directives of a file. A directive may carry spaces around '#'.
std::vector<Include> ReadIncludes(const std::filesystem::path& file) {
  std::vector<Include> includes;
  std::ifstream in(file);
  std::string text;
  // Counting happens in the loop header, so lines left by continue are numbered too. Conditions
  // are not evaluated: an include in an #if branch is returned whether or not a build would use
  // it.
  for (int number = 1; std::getline(in, text); ++number) {
    std::string_view line = text;
    const auto skipSpaces = [&line] {
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
      }
    };
    skipSpaces();
    if (!line.starts_with('#')) {
      continue;
    }
    line.remove_prefix(1);
    skipSpaces();
    if (!line.starts_with("include")) {
      continue;
    }
    line.remove_prefix(std::string_view("include").size());
    skipSpaces();
    // A directive without a delimiter keeps its empty name and is still returned, so that Check
    // can object to it in an engine header.
    Include include{number, {}, false};
    if (!line.empty() && (line.front() == '<' || line.front() == '"')) {
      include.angled = line.front() == '<';
      // Searching from 1 skips the opening delimiter. For "Log.h" the closing quote is at 6 and
      // substr(1, 5) gives Log.h; if it is missing, the rest of the line becomes the name.
      const std::size_t end = line.find(include.angled ? '>' : '"', 1);
      include.name = std::string(line.substr(1, end == std::string_view::npos ? end : end - 1));
    }
    includes.push_back(std::move(include));
  }
  return includes;
}

struct Edge {
  std::string where;  // path:line
  std::string to;
};

}  // namespace

// The root is the folder that holds the layer folders, as layers and cross links are matched on
// paths relative to it. A root that does not exist makes the directory iterator throw.
std::vector<std::string> IncludeLayering::Check(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  const auto report = [&problems](const std::string& file, int line, const std::string& what) {
    problems.push_back(file + ":" + std::to_string(line) + ": " + what);
  };
  // Module to module edges inside the engine, for the one-way pairs.
  std::map<std::pair<std::string, std::string>, std::vector<Edge>> moduleEdges;

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && IsSource(entry.path())) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());

  for (const std::filesystem::path& file : files) {
    // The generic form has forward slashes on every platform, as the cross link table and the
    // slash searches expect.
    const std::string path = file.lexically_relative(root).generic_string();
    const std::string_view folder = FirstFolder(path);
    // A file directly under the root has no folder, so its own name must not be looked up as one,
    // even if it happened to match a layer.
    const Layer* layer = path.find('/') == std::string::npos ? nullptr : FindLayer(folder);
    if (layer == nullptr) {
      report(path, 1, "lies in no layer: every source belongs under one of the layer folders");
      continue;
    }
    const bool engine = layer->folder == "engine";
    const bool engineHeader = engine && IsHeader(file);
    for (const Include& include : ReadIncludes(file)) {
      if (include.name.empty()) {
        if (engineHeader) {
          report(path, include.line,
                 "an engine header includes a computed name, which cannot be shown to be the "
                 "standard library or glm");
        }
        continue;
      }
      const std::string_view target = FirstFolder(include.name);
      // A bare name such as "Pencil.h" has no layer, even when the file lies next to the one that
      // includes it, and in quotes it is reported below.
      const Layer* targetLayer =
          include.name.find('/') == std::string::npos ? nullptr : FindLayer(target);
      const std::string quoted =
          (include.angled ? "<" : "\"") + include.name + (include.angled ? ">" : "\"");
      // The desktop program hosts the plugin's stand-in, which lies outside the layers.
      if (layer->folder == "app" && !include.angled && include.name.starts_with("desktop/")) {
        continue;
      }
      if (targetLayer == nullptr) {
        // Quotes are kept for files under the layer folders, so a quoted name outside them is
        // reported. Angle brackets mean a library, which is limited just in engine headers; an
        // engine .cpp may include what it needs.
        if (!include.angled) {
          report(path, include.line,
                 quoted + " is not named from src/: write the layer folder first");
        } else if (engineHeader && !IsStandard(include.name) && !include.name.starts_with("glm/")) {
          report(path, include.line,
                 quoted +
                     ": an engine header includes only the standard library, glm and "
                     "engine headers; keep the library inside the engine's .cpp files");
        }
        continue;
      }
      // Comparing pointers suffices, as both come from the one static table. Within a layer
      // includes are free, except that engine ones crossing modules are noted for the pair check.
      if (targetLayer == layer) {
        if (engine) {
          const std::string_view from = EngineModule(path);
          const std::string_view to = EngineModule(include.name);
          if (from != to) {
            // from and to are views into path and include.name, which end with their loops, so the
            // map keeps copies.
            moduleEdges[{std::string(from), std::string(to)}].push_back(
                {path + ":" + std::to_string(include.line), include.name});
          }
        }
        continue;
      }
      const auto& below = layer->buildsOn;
      // For game/Set.cpp, engine and services are found here, while crafting/Pencil.h is not and
      // passes just through its cross link.
      if (std::find(below.begin(), below.end(), targetLayer->folder) != below.end()) {
        continue;
      }
      if (FindCrossLink(path, include.name) != nullptr) {
        continue;
      }
      // The engine's list of lower layers is empty and no cross link starts there, so an engine
      // include of another layer ends here.
      if (engine) {
        report(path, include.line, quoted + ": the engine never includes game code");
      } else {
        report(path, include.line,
               quoted + ": " + std::string(layer->folder) + " does not build on " +
                   std::string(targetLayer->folder) +
                   " (a link the design asks for is listed with its reason in the check)");
      }
    }
  }

  for (const auto& [first, second] : kOneWayPairs) {
    const auto there = moduleEdges.find({std::string(first), std::string(second)});
    const auto back = moduleEdges.find({std::string(second), std::string(first)});
    // A pair is in order while one direction is absent. The lookups use find because operator[]
    // would insert an empty entry and make the direction look present.
    if (there == moduleEdges.end() || back == moduleEdges.end()) {
      continue;
    }
    // Both directions are listed in full, since the check does not know which one should go. The
    // list holds pointers, which avoids copying the edge vectors.
    for (const auto* edges : {&there->second, &back->second}) {
      for (const Edge& edge : *edges) {
        problems.push_back(edge.where + ": \"" + edge.to + "\": " + std::string(first) + " and " +
                           std::string(second) +
                           " include each other; one of the two directions must go");
      }
    }
  }
  std::sort(problems.begin(), problems.end());
  return problems;
}
