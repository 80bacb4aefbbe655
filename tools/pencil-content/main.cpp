// pencil-content: checks, pictures and figures of the game's content.
//
//   pencil-content validate [--assets DIR]
//   pencil-content preview OUT_DIR [--assets DIR] [--size WxH]
//   pencil-content stats [--assets DIR]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content-tools/ColourVariantCheck.h"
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

struct Options {
  std::string command;
  fs::path assets = PENCILS_DEFAULT_ASSETS;
  fs::path out;
  int width = 540;
  int height = 960;
};

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

int Validate(const Options& options) {
  // Everything the start-up does, but listing every broken rule instead of stopping at one.
  Content content = ContentReader::ReadFolder(options.assets / "content");
  std::vector<ContentProblem> problems =
      ContentChecker::Check(content, ContentLoader::ReadTranslations(options.assets));
  if (problems.empty()) {
    ContentTemplates templates = ContentBuilder::Build(content);
    problems = PlayabilityCheck::Check(content, templates);
  }
  std::vector<ContentProblem> colours = ColourVariantCheck::Check(content);
  problems.insert(problems.end(), colours.begin(), colours.end());
  for (const ContentProblem& problem : problems) {
    fmt::print(stderr, "{}\n", problem.Message());
  }
  if (!problems.empty()) {
    return 1;
  }
  std::size_t pencils = 0;
  for (const SetDefinition& set : content.sets) {
    pencils += set.pencils.size();
  }
  fmt::print("content is valid: {} sets, {} pencils, {} cutters, {} materials\n",
             content.sets.size(), pencils, content.cutters.size(), content.materials.size());
  return 0;
}

std::string FileName(std::string text) {
  for (char& c : text) {
    if (c == ' ' || c == '/' || c == '\'')
      c = '-';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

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
  if (options.out.empty()) {
    fmt::print(stderr, "preview needs an output folder\n");
    return 2;
  }
  LoadedContent loaded = ContentLoader::Load(options.assets);
  const Content& content = loaded.definitions;
  auto window = engine::Window::Create({.vsync = false, .hidden = true});
  if (!window) {
    fmt::print(stderr, "no display or GL 3.3 context (run under Xvfb)\n");
    return 1;
  }
  engine::Renderer renderer;
  engine::RenderTexture portrait, landscape;
  if (!renderer.Initialize(window->gles()) || !portrait.Create(options.width, options.height, 4) ||
      !landscape.Create(options.height, options.width, 4)) {
    fmt::print(stderr, "the renderer could not start\n");
    return 1;
  }
  fs::create_directories(options.out);
  ContentPreview shelves(content, loaded.templates, renderer, portrait);
  ContentPreview close(content, loaded.templates, renderer, landscape);
  int written = 0;
  auto save = [&](const engine::PixelBuffer& pixels, const std::string& name) {
    if (pixels.SavePng((options.out / (name + ".png")).string())) {
      ++written;
    }
  };
  for (std::size_t s = 0; s < content.sets.size(); ++s) {
    const SetDefinition& set = content.sets[s];
    std::string setName = FileName(set.name);
    save(shelves.Shelf(s), "shelf-" + setName);
    engine::PixelBuffer colours = close.Colours(s);
    save(colours, "colours-" + setName);
    ContentPreview::SimulateDeuteranopia(colours);
    save(colours, "colours-" + setName + "-deuteranopia");
    PrintLacquerDistances(content, set);
    for (std::size_t p = 0; p < set.pencils.size(); ++p) {
      const PencilDefinition& pencil = set.pencils[p];
      save(close.PencilAndTarget(s, p), "pencil-" + setName + "-" + FileName(pencil.name));
      for (std::size_t c = 0; c < pencil.cutters.size(); ++c) {
        // Cutters are shared between pencils; one picture each is enough.
        fs::path picture = options.out / ("cutter-" + FileName(pencil.cutters[c]) + ".png");
        if (!fs::exists(picture)) {
          save(close.CutterPicture(s, p, c), "cutter-" + FileName(pencil.cutters[c]));
        }
      }
    }
  }
  fmt::print("{} pictures written to {}\n", written, options.out.string());
  return 0;
}

int Stats(const Options& options) {
  Clock::time_point start = Clock::now();
  Content content = ContentReader::ReadFolder(options.assets / "content");
  Clock::time_point read = Clock::now();
  std::vector<ContentProblem> problems =
      ContentChecker::Check(content, ContentLoader::ReadTranslations(options.assets));
  Clock::time_point checked = Clock::now();
  ContentTemplates templates = ContentBuilder::Build(content);
  Clock::time_point built = Clock::now();
  std::vector<ContentProblem> unplayable = PlayabilityCheck::Check(content, templates);
  std::vector<ContentProblem> colours = ColourVariantCheck::Check(content);
  Clock::time_point played = Clock::now();

  std::size_t total = 0;
  for (std::size_t s = 0; s < content.sets.size(); ++s) {
    const SetTemplate& set = templates.sets[s];
    fmt::print("{}\n", content.sets[s].name);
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
  return problems.empty() && unplayable.empty() && colours.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets" && i + 1 < args.size()) {
      options.assets = args[++i];
    } else if (args[i] == "--size" && i + 1 < args.size()) {
      std::sscanf(args[++i].c_str(), "%dx%d", &options.width, &options.height);
    } else if (options.command.empty()) {
      options.command = args[i];
    } else if (options.out.empty()) {
      options.out = args[i];
    }
  }
  int result = 2;
  try {
    if (options.command == "validate") {
      result = Validate(options);
    } else if (options.command == "preview") {
      result = Preview(options);
    } else if (options.command == "stats") {
      result = Stats(options);
    }
  } catch (const ContentError& error) {
    fmt::print(stderr, "{}\n", error.what());
    result = 1;
  }
  // The scene goes before the engine's own statics, which its objects still reach as they go.
  engine::Loop::Reset();
  if (result != 2) {
    return result;
  }
  fmt::print(stderr,
             "usage: pencil-content validate | preview OUT_DIR | stats  [--assets DIR] "
             "[--size WxH]\n");
  return 2;
}
