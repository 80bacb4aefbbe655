// The desktop game: reads, checks and builds the content, opens the player's store, assembles the
// scene and runs it in a window (or headless for a fixed number of frames).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "app/PlayOptions.h"
#include "app/SessionClock.h"
#include "app/WindowPump.h"
#include "content/ContentLoader.h"
#include "content/ContentProblem.h"
#include "content/SceneAssembler.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayInput.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/math/Random.h"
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

// The screen size a replay was recorded at, from its first size event.
std::optional<glm::ivec2> RecordedSize(const engine::Replay& replay) {
  for (const engine::InputEvent& event : replay.events) {
    if (event.type == engine::InputEvent::Type::ScreenSize && event.width > 0 && event.height > 0) {
      return glm::ivec2(event.width, event.height);
    }
  }
  return std::nullopt;
}

// Frames on a fixed step (replays bring their own) until `more` says no or quit is requested;
// in a window each frame waits for its time on the real clock, so it can be watched.
template <class More, class Seconds>
void StepWhile(const engine::Runtime& runtime, More more, Seconds seconds) {
  const bool paced = !runtime.headless();
  Clock::time_point due = Clock::now();
  while (more() && !engine::Loop::quitRequested()) {
    const double frame = seconds();
    engine::Runtime::current()->Step(1, frame);
    if (paced) {
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
      std::this_thread::sleep_until(due);
    }
  }
}

// The cheat-resistant clock starts at `start` (local time) and runs on with the monotonic clock.
// Since it never runs behind the latest instant it has kept in the data folder, that instant is
// set back to the start first. Gives the start in microseconds since 1970 (UTC), or nothing.
std::optional<std::int64_t> StartClockAt(std::chrono::local_seconds start) {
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
    return std::nullopt;
  }
  const auto utc = std::chrono::system_clock::from_time_t(seconds);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(utc.time_since_epoch()).count();
  if (!engine::StateFile(engine::CheatResistantClock::kFileName).Write(std::to_string(micros))) {
    return std::nullopt;
  }
  const auto began = std::chrono::steady_clock::now();
  engine::CheatResistantClock::SetClocks(
      [utc, began] {
        return utc + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::steady_clock::now() - began);
      },
      {});
  return micros;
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

  std::optional<engine::Replay> replay;
  if (!options.replay.empty()) {
    std::string refusal;
    replay = engine::ReplayFile::Load(options.replay, refusal);
    if (!replay) {
      std::fprintf(stderr, "pencils: the replay is refused: %s\n", refusal.c_str());
      return 1;
    }
  }
  // Every random draw comes from the one generator; a replay brings the seed it was recorded
  // with, and a recording keeps the seed drawn from entropy at start.
  if (replay) {
    engine::Random::SetSeed(replay->seed);
  }
  const std::uint64_t seed = engine::Random::seed();

  const Clock::time_point start = Clock::now();
  if (!options.dataDir.empty()) {
    if (!engine::Files::CreateFolder(options.dataDir)) {
      std::fprintf(stderr, "pencils: the data folder %s cannot be made\n", options.dataDir.c_str());
      return 1;
    }
    engine::Files::SetDataFolder(options.dataDir);
  }

  std::optional<std::int64_t> clockStart;
  if (options.clock && !(clockStart = StartClockAt(*options.clock))) {
    std::fprintf(stderr, "pencils: the clock cannot be set in the data folder\n");
    return 1;
  }
  // A recording and its replay read every clock from the frames: the start it was recorded at,
  // then the frames' real time.
  if (!clockStart) {
    clockStart = SessionClock::SystemMicroseconds();
  }
  std::optional<SessionClock> clock;
  if (replay) {
    clock.emplace(replay->wallClockMicroseconds);
  } else if (!options.record.empty()) {
    clock.emplace(*clockStart);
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
    content = ContentLoader::Load(AssetsFolder(), ContentLoader::MissingTranslations::ShowEnglish);
  } catch (const ContentError& error) {
    std::fprintf(stderr, "pencils: the content is broken: %s\n", error.what());
    return 1;
  }
  const Clock::time_point loaded = Clock::now();

  engine::PreferenceStore::Open(engine::Files::DataFolder() / engine::PreferenceStore::kFileName);
  const Clock::time_point opened = Clock::now();

  const std::optional<glm::ivec2> recordedSize =
      replay ? RecordedSize(*replay) : std::optional<glm::ivec2>();
  engine::Runtime runtime(
      {.mode = options.headless ? engine::Runtime::Mode::Headless : engine::Runtime::Mode::Windowed,
       .title = "Pencils",
       .width = recordedSize ? recordedSize->x : options.width,
       .height = recordedSize ? recordedSize->y : options.height,
       .fullscreen = options.fullscreen});
  const Clock::time_point windowed = Clock::now();
  std::optional<engine::SystemLanguage> language;
  if (!options.lang.empty()) {
    language = engine::App::LanguageFromLocale(options.lang);
  }
  SceneAssembler::Build(content, language);
  const Clock::time_point built = Clock::now();

  // Who plays: the window's player, a replay or the scripted player; a recording keeps what
  // reaches the game from the first frame on.
  engine::InputSource* const window = engine::Input::SetSource(nullptr);
  std::optional<engine::ReplayInput> played;
  std::optional<Autoplay> player;
  std::optional<WindowPump> pump;
  engine::InputSource* source = window;
  if (replay) {
    played.emplace(std::move(*replay));
    pump.emplace(window, *played, false);
    source = &*pump;
  } else if (options.autoplay) {
    // Over many rounds the player also buys colours as its money allows, so the rounds vary.
    player.emplace(Autoplay::Options{.rounds = options.rounds, .buyColours = true});
    pump.emplace(window, *player, true);
    source = &*pump;
  }
  std::optional<engine::ReplayRecorder> recorder;
  if (!options.record.empty()) {
    recorder.emplace(source, seed, *clockStart);
    source = &*recorder;
  }
  engine::Input::SetSource(source);

  if (played) {
    runtime.Step(1, played->nextFrameSeconds());
  } else {
    runtime.Step(1);
  }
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
  if (played) {
    StepWhile(
        runtime, [&] { return !played->finished(); }, [&] { return played->nextFrameSeconds(); });
  } else if (player) {
    // A line as each round begins and ends, and as the player taps a buy button (before the
    // game takes the money), for whoever watches the run (or kills it).
    int begun = 0;
    int done = 0;
    std::size_t tried = 0;
    StepWhile(
        runtime,
        [&] {
          for (; begun < player->begun(); ++begun) {
            std::printf("autoplay: round %d begins\n", begun + 1);
          }
          for (; tried < player->purchases().size(); ++tried) {
            const Autoplay::Purchase& purchase = player->purchases()[tried];
            if (purchase.bought) {
              std::printf("autoplay: buys a %s for %d\n",
                          purchase.item == Autoplay::Purchase::Item::Colour ? "colour" : "badge",
                          purchase.price);
            }
          }
          for (; done < player->rounds(); ++done) {
            std::printf("autoplay: round %d done, balance %d\n", done + 1, Autoplay::Balance());
          }
          std::fflush(stdout);
          return !player->done() &&
                 (options.frames == 0 || engine::Time::frameCount() < options.frames);
        },
        [] { return 1.0 / 60.0; });
    if (player->stuck()) {
      std::fprintf(stderr, "pencils: the scripted player is stuck %.*s\n",
                   static_cast<int>(player->doing().size()), player->doing().data());
      status = 1;
    }
  } else if (options.frames == 0) {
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
  engine::Input::SetSource(window);
  if (recorder && !engine::ReplayFile::Save(options.record, recorder->replay())) {
    std::fprintf(stderr, "pencils: the replay %s was not written\n", options.record.c_str());
    status = 1;
  }
  // Every write was committed as it happened; this makes the last ones durable.
  engine::PreferenceStore::Save();
  return status;
}
