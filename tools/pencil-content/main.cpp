// pencil-content: checks, pictures and figures of the game's content.
//
//   pencil-content validate [--assets DIR]
//   pencil-content preview OUT_DIR [--assets DIR] [--size WxH]
//   pencil-content stats [--assets DIR]
//
// Exit status: 0 when done, 1 when the content breaks a rule or a file cannot be read or written,
// 2 for a malformed command line (then nothing is read or written).

#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "content-tools/ColourVariantCheck.h"
#include "content-tools/PaletteCheck.h"
#include "content-tools/ColourVision.h"
#include "content-tools/ContentPreview.h"
#include "content-tools/PlayabilityCheck.h"
#include "content/ContentBuilder.h"
#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "content/ContentProblem.h"
#include "content/ContentReader.h"
#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kUsageError = 2;
// Larger pictures than this are beyond what a GL 3.3 driver must offer as a render target.
constexpr int kMaxPictureSide = 8192;

// What the command line asks for, with the defaults for what it leaves out. `out` is filled for
// preview only. Width and height are those of the upright shelf pictures; the close-ups use them
// swapped.
struct Options {
  std::string command;
  fs::path assets = PENCILS_DEFAULT_ASSETS;
  fs::path out;
  int width = 540;
  int height = 960;
};

// A picture side: decimal digits only, within 1 … kMaxPictureSide.
bool ParseSide(std::string_view text, int& side) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, side);
  // Parsing has to reach the end of the text, so "540px" is refused; an empty text fails with an
  // error, and a negative number fails the lower bound.
  return error == std::errc() && stop == end && side >= 1 && side <= kMaxPictureSide;
}

bool ParseSize(std::string_view text, Options& options) {
  // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
  // height, which ParseSide refuses. The width may already be stored when the height fails;
  // ParseArguments then gives up the options as a whole.
  std::size_t x = text.find('x');
  return x != std::string_view::npos && ParseSide(text.substr(0, x), options.width) &&
         ParseSide(text.substr(x + 1), options.height);
}

// Says what is wrong on stderr and gives nothing back when the command line is malformed.
std::optional<Options> ParseArguments(const std::vector<std::string>& args) {
  // Options and operands may come in any order. The loop takes the options out and collects the
  // rest, and only then are the command and its number of operands judged. An option given twice
  // keeps its last value.
  Options options;
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--assets" || arg == "--size") {
      // A following option is a forgotten value, not a folder named "--size".
      if (i + 1 == args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
        fmt::print(stderr, "{} needs a value\n", arg);
        return std::nullopt;
      }
      // Steps over the value, so that the loop does not take it for an operand.
      const std::string& value = args[++i];
      if (arg == "--assets") {
        options.assets = value;
      } else if (!ParseSize(value, options)) {
        fmt::print(stderr, "--size takes WIDTHxHEIGHT, each 1 to {}, not \"{}\"\n", kMaxPictureSide,
                   value);
        return std::nullopt;
      }
    } else if (arg.starts_with('-')) {
      // Any other argument with a leading dash ends here, so an output folder whose name starts
      // with one has to be written as a path, such as ./-out.
      fmt::print(stderr, "unknown option \"{}\"\n", arg);
      return std::nullopt;
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) {
    fmt::print(stderr, "no command given\n");
    return std::nullopt;
  }
  options.command = operands[0];
  // Counts the command itself: 1 for validate and stats, 2 for preview with its folder.
  std::size_t wanted = 1;
  if (options.command == "preview") {
    wanted = 2;
  } else if (options.command != "validate" && options.command != "stats") {
    fmt::print(stderr, "unknown command \"{}\"\n", options.command);
    return std::nullopt;
  }
  // At least one operand is there by now, so only preview can fall short.
  if (operands.size() < wanted) {
    fmt::print(stderr, "preview needs an output folder\n");
    return std::nullopt;
  }
  if (operands.size() > wanted) {
    // The first operand too many stands at index `wanted`: in "validate a b" that is "a".
    fmt::print(stderr, "unexpected argument \"{}\"\n", operands[wanted]);
    return std::nullopt;
  }
  if (wanted == 2) {
    options.out = operands[1];
  }
  return options;
}

double Milliseconds(Clock::duration duration) {
  // Counts in double, so fractions of a millisecond survive for the one decimal that Stats prints.
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Problems go to stderr, which keeps them apart from the figures on stdout.
void Report(const std::vector<ContentProblem>& problems) {
  for (const ContentProblem& problem : problems) {
    fmt::print(stderr, "{}\n", problem.Message());
  }
}

// Takes the second list by value and moves its entries over, so a temporary is not copied. The
// order is kept, and the entries already there stay in front.
void Append(std::vector<ContentProblem>& problems, std::vector<ContentProblem> more) {
  problems.insert(problems.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
}

int Validate(const Options& options) {
  // Everything the start-up does, but listing every broken rule instead of stopping at one, and
  // then the designer's checks: playing every pencil through and telling the colours apart.
  Content content = ContentReader::ReadFolder(options.assets / "content");
  std::vector<ContentProblem> problems =
      ContentChecker::Check(content, ContentLoader::ReadTranslations(options.assets));
  if (problems.empty()) {
    // The builder trusts its definitions, so nothing is built from content that broke a rule.
    ContentTemplates templates = ContentBuilder::Build(content);
    // Replaces a list known to be empty, so no rule problem is lost.
    problems = PlayabilityCheck::Check(content, templates);
  }
  // These two read the definitions alone and need no templates, so they run even when a rule is
  // broken, and one call lists their problems as well.
  Append(problems, ColourVariantCheck::Check(content));
  Append(problems, PaletteCheck::Check(content));
  Report(problems);
  if (!problems.empty()) {
    return 1;
  }
  // Pencils are kept per set and have to be added up. Cutters are counted from the content's own
  // list, so one used by several pencils counts once.
  std::size_t pencils = 0;
  for (const SetDefinition& set : content.sets) {
    pencils += set.pencils.size();
  }
  fmt::print("content is valid: {} sets, {} pencils, {} cutters, {} materials\n",
             content.sets.size(), pencils, content.cutters.size(), content.materials.size());
  return 0;
}

// Makes a name fit for a file: "Bob's Set/2" becomes "bob-s-set-2". Names that differ only in case
// or in these three characters give the same file name.
std::string FileName(std::string text) {
  for (char& c : text) {
    if (c == ' ' || c == '/' || c == '\'')
      c = '-';
    // std::tolower is undefined for negative values, which a plain char may hold for bytes beyond
    // ASCII; hence the cast to unsigned char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// Prints each pair of the set's lacquers once, with the simulated difference first and the plain
// one in brackets, so a pair that only merges for a deuteranope stands out. Each lacquer must
// exist among the materials, since the pointer found is used without a test.
void PrintLacquerDistances(const Content& content, const SetDefinition& set) {
  fmt::print("{}: lacquer differences as a deuteranope sees them (normal vision in brackets)\n",
             set.name);
  for (std::size_t a = 0; a < set.colors.size(); ++a) {
    for (std::size_t b = a + 1; b < set.colors.size(); ++b) {
      glm::vec3 ca{content.FindMaterial(set.colors[a])->color};
      glm::vec3 cb{content.FindMaterial(set.colors[b])->color};
      fmt::print(
          "  {:24} {:24} {:5.1f} ({:5.1f})\n", set.colors[a], set.colors[b],
          ColourVision::Distance(ColourVision::Deuteranopia(ca), ColourVision::Deuteranopia(cb)),
          ColourVision::Distance(ca, cb));
    }
  }
}

int Preview(const Options& options) {
  LoadedContent loaded = ContentLoader::Load(options.assets);
  const Content& content = loaded.definitions;
  // Rendering needs a GL context, and the hidden window provides it. It is declared before the
  // renderer, the textures and the previews, so it is destroyed after them.
  auto window = engine::Window::Create({.vsync = false, .hidden = true});
  if (!window) {
    fmt::print(stderr, "no display or GL 3.3 context (run under Xvfb)\n");
    return 1;
  }
  engine::Renderer renderer;
  engine::RenderTexture portrait, landscape;
  // The steps run left to right and stop at the first failure, so the textures are created only
  // once the renderer is up. The landscape target has width and height swapped.
  if (!renderer.Initialize(window->gles()) || !portrait.Create(options.width, options.height, 4) ||
      !landscape.Create(options.height, options.width, 4)) {
    fmt::print(stderr, "the renderer could not start\n");
    return 1;
  }
  // Made only after the renderer has started, so a failed start leaves no empty folder behind.
  fs::create_directories(options.out);
  // Two previews over the same templates and renderer, each with its own target and pixel buffer:
  // upright for the shelves, wide for the close-ups.
  ContentPreview shelves(content, loaded.templates, renderer, portrait);
  ContentPreview close(content, loaded.templates, renderer, landscape);
  int written = 0;
  // Writes one picture and counts it. A failure is thrown, which ends the run through the handlers
  // in main; pictures written before it stay on disk.
  auto save = [&](const engine::PixelBuffer& pixels, const std::string& name) {
    fs::path path = options.out / (name + ".png");
    if (!pixels.SavePng(path.string())) {
      throw std::runtime_error(path.string() + ": the picture cannot be written");
    }
    ++written;
  };
  // Cutters are shared between pencils; one picture each is enough.
  std::set<std::string> cutterPictures;
  for (std::size_t s = 0; s < content.sets.size(); ++s) {
    const SetDefinition& set = content.sets[s];
    std::string setName = FileName(set.name);
    save(shelves.Shelf(s), "shelf-" + setName);
    // A copy, not a reference: the simulation below changes the pixels in place, and the plain
    // picture has to be saved before that.
    engine::PixelBuffer colours = close.Colours(s);
    save(colours, "colours-" + setName);
    ContentPreview::SimulateDeuteranopia(colours);
    save(colours, "colours-" + setName + "-deuteranopia");
    PrintLacquerDistances(content, set);
    for (std::size_t p = 0; p < set.pencils.size(); ++p) {
      const PencilDefinition& pencil = set.pencils[p];
      save(close.PencilAndTarget(s, p), "pencil-" + setName + "-" + FileName(pencil.name));
      for (std::size_t c = 0; c < pencil.cutters.size(); ++c) {
        std::string name = "cutter-" + FileName(pencil.cutters[c]);
        // insert reports true only the first time a name is seen. The key is the finished file
        // name, so no cutter file is written twice.
        if (cutterPictures.insert(name).second) {
          save(close.CutterPicture(s, p, c), name);
        }
      }
    }
  }
  fmt::print("{} pictures written to {}\n", written, options.out.string());
  return 0;
}

// Times each stage of getting from files to played content and counts the vertices of the
// templates. The figures are printed even when the colours or the playability show problems; only
// a broken content rule stops it before the build.
int Stats(const Options& options) {
  Clock::time_point start = Clock::now();
  Content content = ContentReader::ReadFolder(options.assets / "content");
  Clock::time_point read = Clock::now();
  std::vector<ContentProblem> problems =
      ContentChecker::Check(content, ContentLoader::ReadTranslations(options.assets));
  // Kept apart from the rule problems, because a poor colour must not stop the build below. Its
  // time counts towards the rules.
  std::vector<ContentProblem> colours = ColourVariantCheck::Check(content);
  Clock::time_point checked = Clock::now();
  if (!problems.empty()) {
    // Nothing to count: the builder trusts its definitions.
    Report(problems);
    return 1;
  }
  ContentTemplates templates = ContentBuilder::Build(content);
  Clock::time_point built = Clock::now();
  // The list is empty at this point and is used again for the playability problems.
  problems = PlayabilityCheck::Check(content, templates);
  Clock::time_point played = Clock::now();

  std::size_t total = 0;
  for (std::size_t s = 0; s < content.sets.size(); ++s) {
    const SetTemplate& set = templates.sets[s];
    fmt::print("{}\n", content.sets[s].name);
    // Counts the parts and the cutters of one pencil. A cutter used by several pencils is counted
    // for each of them, unlike in the total of Validate.
    auto vertices = [](const Pencil& pencil) {
      std::size_t count = 0;
      for (const auto& part : pencil.parts) {
        count += part.Get()->mesh->vertices().size();
      }
      for (const auto& cutter : pencil.cutters) {
        count += cutter.Get()->mesh->vertices().size();
      }
      return count;
    };
    for (const auto& pencil : set.pencils) {
      std::size_t count = vertices(*pencil.Get());
      total += count;
      fmt::print("  {:12} {:6} vertices, {} phases\n", pencil.Get()->name(), count,
                 pencil.Get()->cutters.size());
    }
    std::size_t basic = vertices(*set.basicPencil.Get());
    total += basic;
    fmt::print("  {:12} {:6} vertices (basic pencil)\n", set.basicPencil.Get()->name(), basic);
  }
  fmt::print("all templates: {} vertices\n", total);
  fmt::print("read {:.1f} ms, rules {:.1f} ms, build {:.1f} ms, playability {:.1f} ms\n",
             Milliseconds(read - start), Milliseconds(checked - read),
             Milliseconds(built - checked), Milliseconds(played - built));
  // Playability problems come first, then the colours; either kind makes the exit status 1,
  // although the figures have been printed.
  Append(problems, std::move(colours));
  Report(problems);
  return problems.empty() ? 0 : 1;
}

int Run(const Options& options) {
  // A mistyped --assets would otherwise read as each content file missing, with no word of where.
  if (std::error_code error; !fs::is_directory(options.assets / "content", error)) {
    fmt::print(stderr, "{}: no content folder in it\n", options.assets.string());
    return 1;
  }
  if (options.command == "validate") {
    return Validate(options);
  }
  if (options.command == "preview") {
    return Preview(options);
  }
  // ParseArguments lets only three commands through, so what is left is stats.
  return Stats(options);
}

}  // namespace

int main(int argc, char** argv) {
  // Builds the list from the range after the program's own name.
  std::optional<Options> options = ParseArguments({argv + 1, argv + argc});
  if (!options) {
    fmt::print(stderr,
               "usage: pencil-content validate [--assets DIR]\n"
               "       pencil-content preview OUT_DIR [--assets DIR] [--size WxH]\n"
               "       pencil-content stats [--assets DIR]\n");
    return kUsageError;
  }
  // Stays 1 when Run throws, so each handler below only has to print its message.
  int result = 1;
  try {
    result = Run(*options);
  } catch (const ContentError& error) {
    fmt::print(stderr, "{}\n", error.what());
  } catch (const fs::filesystem_error& error) {
    // Has to stand before the handler for std::exception, its base class, which would otherwise
    // catch it. Prints the path and the system's message in the form the other errors have.
    fmt::print(stderr, "{}: {}\n", error.path1().string(), error.code().message());
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
  }
  // The scene goes before the engine's own statics, which its objects still reach as they go.
  engine::Loop::Reset();
  return result;
}
