// The desktop game: reads, checks and builds the content, opens the player's store, assembles the
// scene and runs it in a window (or headless for a fixed number of frames).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayOptions.h"
#include "content/ContentLoader.h"
#include "content/ContentProblem.h"
#include "content/SceneAssembler.h"
#include "desktop/DesktopPlugin.h"
#include "engine/platform/App.h"
#include "engine/platform/CheatResistantClock.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/StateFile.h"
#include "engine/runtime/Runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The assets next to the executable's source tree, unless $PENCILS_ASSETS names another folder.
std::filesystem::path AssetsFolder() {
  if (const char* folder = std::getenv("PENCILS_ASSETS"); folder != nullptr && *folder != '\0') {
    return folder;
  }
  return PENCILS_ASSETS_DIR;
}

// The cheat-resistant clock starts at `start` (local time) and runs on with the monotonic clock.
// Since it never runs behind the latest instant it has kept in the data folder, that instant is
// set back to the start first.
bool StartClockAt(std::chrono::local_seconds start) {
  const std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(start));
  const std::chrono::hh_mm_ss time(start - std::chrono::floor<std::chrono::days>(start));
  std::tm local{};
  local.tm_year = static_cast<int>(date.year()) - 1900;
  local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  local.tm_hour = static_cast<int>(time.hours().count());
  local.tm_min = static_cast<int>(time.minutes().count());
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) {
    return false;
  }
  const auto utc = std::chrono::system_clock::from_time_t(seconds);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(utc.time_since_epoch()).count();
  if (!engine::StateFile(engine::CheatResistantClock::kFileName).Write(std::to_string(micros))) {
    return false;
  }
  const auto began = std::chrono::steady_clock::now();
  engine::CheatResistantClock::SetClocks(
      [utc, began] {
        return utc + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::steady_clock::now() - began);
      },
      {});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::string problem;
  const auto parsed = PlayOptions::Parse(arguments, problem);
  if (!parsed) {
    std::fprintf(stderr, "pencils: %s\n%.*s", problem.c_str(),
                 static_cast<int>(PlayOptions::kUsage.size()), PlayOptions::kUsage.data());
    return 2;
  }
  const PlayOptions& options = *parsed;
  if (options.help) {
    std::printf("%.*s", static_cast<int>(PlayOptions::kUsage.size()), PlayOptions::kUsage.data());
    return 0;
  }

  const Clock::time_point start = Clock::now();
  if (!options.dataDir.empty()) {
    if (!engine::Files::CreateFolder(options.dataDir)) {
      std::fprintf(stderr, "pencils: the data folder %s cannot be made\n", options.dataDir.c_str());
      return 1;
    }
    engine::Files::SetDataFolder(options.dataDir);
  }

  if (options.clock && !StartClockAt(*options.clock)) {
    std::fprintf(stderr, "pencils: the clock cannot be set in the data folder\n");
    return 1;
  }
  // The publisher's plugin is this stand-in on the desktop; its settings say who plays.
  if (options.plugin.empty()) {
    plugin::DesktopPlugin::InstallFromEnvironment();
  } else if (std::filesystem::is_regular_file(options.plugin)) {
    plugin::DesktopPlugin::InstallFromFile(options.plugin);
  } else {
    std::fprintf(stderr, "pencils: the plugin settings %s are not a file\n",
                 options.plugin.c_str());
    return 1;
  }

  LoadedContent content;
  try {
    content = ContentLoader::Load(AssetsFolder());
  } catch (const ContentError& error) {
    std::fprintf(stderr, "pencils: the content is broken: %s\n", error.what());
    return 1;
  }
  const Clock::time_point loaded = Clock::now();

  engine::PreferenceStore::Open(engine::Files::DataFolder() / engine::PreferenceStore::kFileName);
  const Clock::time_point opened = Clock::now();

  engine::Runtime runtime(
      {.mode = options.headless ? engine::Runtime::Mode::Headless : engine::Runtime::Mode::Windowed,
       .title = "Pencils",
       .width = options.width,
       .height = options.height,
       .fullscreen = options.fullscreen});
  const Clock::time_point windowed = Clock::now();
  std::optional<engine::SystemLanguage> language;
  if (!options.lang.empty()) {
    language = engine::App::LanguageFromLocale(options.lang);
  }
  SceneAssembler::Build(content, language);
  const Clock::time_point built = Clock::now();
  runtime.Step(1);
  const Clock::time_point first = Clock::now();
  if (std::getenv("PENCILS_STARTUP_TIMES") != nullptr) {
    std::fprintf(stderr,
                 "start-up ms: content %.1f, store %.1f, window %.1f, scene %.1f, first frame "
                 "%.1f, total %.1f\n",
                 Milliseconds(start, loaded), Milliseconds(loaded, opened),
                 Milliseconds(opened, windowed), Milliseconds(windowed, built),
                 Milliseconds(built, first), Milliseconds(start, first));
  }

  int status = 0;
  if (options.frames == 0) {
    runtime.Run();
  } else {
    if (options.frames > 2) {
      runtime.Step(options.frames - 2);
    }
    if (!options.screenshot.empty()) {
      if (runtime.headless()) {
        std::fprintf(stderr, "pencils: no window could open: nothing to capture\n");
        return 1;
      }
      runtime.CaptureNextFrame(options.screenshot);
    }
    if (options.frames > 1) {
      runtime.Step(1);
    }
    if (!options.screenshot.empty() && !runtime.captured()) {
      std::fprintf(stderr, "pencils: the screenshot %s was not written\n",
                   options.screenshot.c_str());
      status = 1;
    }
  }
  // Every write was committed as it happened; this makes the last ones durable.
  engine::PreferenceStore::Save();
  return status;
}
