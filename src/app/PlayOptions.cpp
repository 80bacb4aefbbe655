/*
 * Reads the command line in one pass from left to right, then checks the rules that span several
 * options, so these hold whatever order the options come in. The first failure fills `problem` and
 * gives nothing back, dropping what was read so far. A repeated option overwrites its earlier
 * value. Numbers and times must fill their whole argument, with nothing left over.
 */
#include "app/PlayOptions.h"

#include <charconv>

namespace {

// "YYYY-MM-DD HH:MM", a date that exists and a time of day.
std::optional<std::chrono::local_seconds> LocalMinute(std::string_view text) {
  int parts[5] = {};
  const char separators[] = {'-', '-', ' ', ':'};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 5; ++i) {
    const auto [next, error] = std::from_chars(at, end, parts[i]);
    // The count of characters read enforces the fixed widths: "2024-3-05" stops here, as its month
    // takes one character instead of two.
    if (error != std::errc() || next - at != (i == 0 ? 4 : 2)) {
      return std::nullopt;
    }
    at = next;
    if (i < 4) {
      if (at == end || *at != separators[i]) {
        return std::nullopt;
      }
      ++at;
    }
  }
  const std::chrono::year_month_day date{std::chrono::year(parts[0]),
                                         std::chrono::month(static_cast<unsigned>(parts[1])),
                                         std::chrono::day(static_cast<unsigned>(parts[2]))};
  // Text left after the minutes is refused, and ok() knows the length of each month: 2023-02-29
  // fails, 2024-02-29 passes.
  if (at != end || !date.ok() || parts[3] > 23 || parts[4] > 59) {
    return std::nullopt;
  }
  return std::chrono::local_days(date) + std::chrono::hours(parts[3]) +
         std::chrono::minutes(parts[4]);
}

// The whole text must be the number, so "12x" and "" fail, as does a value too large for an int. A
// refused "0" or "12x" has already been written to `into`; Parse then drops the options
// altogether.
bool PositiveNumber(std::string_view text, int& into) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
  return error == std::errc() && end == text.data() + text.size() && into > 0;
}

}  // namespace

std::optional<PlayOptions> PlayOptions::Parse(const std::vector<std::string_view>& arguments,
                                              std::string& problem) {
  PlayOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    // Moves the loop's own index on, so the value isn't read as the next option. It has set
    // `problem` itself when it returns nothing.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= arguments.size()) {
        problem = std::string(option) + " needs a value";
        return std::nullopt;
      }
      return arguments[++i];
    };
    if (option == "--help") {
      // Parsing goes on, so a bad option later in the line still fails it despite the help flag.
      options.help = true;
    } else if (option == "--fullscreen") {
      options.fullscreen = true;
    } else if (option == "--headless") {
      options.headless = true;
    } else if (option == "--autoplay") {
      options.autoplay = true;
    } else if (option == "--record" || option == "--replay") {
      const auto text = value();
      // An empty value is refused because an empty field means that the option wasn't given.
      if (!text || text->empty()) {
        if (text)
          problem = std::string(option) + " needs a value";
        return std::nullopt;
      }
      (option == "--record" ? options.record : options.replay) = std::string(*text);
    } else if (option == "--rounds") {
      const auto text = value();
      if (!text)
        return std::nullopt;
      if (!PositiveNumber(*text, options.rounds)) {
        problem = "--rounds needs a whole number above 0, not \"" + std::string(*text) + "\"";
        return std::nullopt;
      }
    } else if (option == "--clock") {
      const auto text = value();
      if (!text)
        return std::nullopt;
      options.clock = LocalMinute(*text);
      if (!options.clock) {
        problem =
            "--clock needs a local time \"YYYY-MM-DD HH:MM\", not \"" + std::string(*text) + "\"";
        return std::nullopt;
      }
    } else if (option == "--data-dir" || option == "--lang" || option == "--screenshot" ||
               option == "--plugin") {
      const auto text = value();
      if (!text || text->empty()) {
        if (text)
          problem = std::string(option) + " needs a value";
        return std::nullopt;
      }
      (option == "--data-dir" ? options.dataDir
       : option == "--lang"   ? options.lang
       : option == "--plugin" ? options.plugin
                              : options.screenshot) = std::string(*text);
    } else if (option == "--frames") {
      const auto text = value();
      if (!text)
        return std::nullopt;
      if (!PositiveNumber(*text, options.frames)) {
        problem = "--frames needs a whole number above 0, not \"" + std::string(*text) + "\"";
        return std::nullopt;
      }
    } else if (option == "--window") {
      const auto text = value();
      if (!text)
        return std::nullopt;
      const std::size_t x = text->find('x');
      // The test for a missing 'x' must come first, as the substr calls rely on a real position.
      // "540x960" gives 540 and 960; "540x960x2" fails on "960x2".
      if (x == std::string_view::npos || !PositiveNumber(text->substr(0, x), options.width) ||
          !PositiveNumber(text->substr(x + 1), options.height) || options.width > 16384 ||
          options.height > 16384) {
        problem = "--window needs WIDTHxHEIGHT in pixels, not \"" + std::string(*text) + "\"";
        return std::nullopt;
      }
    } else {
      problem = "unknown option \"" + std::string(option) + "\"";
      return std::nullopt;
    }
  }
  if (!options.replay.empty() && (!options.record.empty() || options.autoplay)) {
    problem = "--replay plays a recorded session; it cannot go with --record or --autoplay";
    return std::nullopt;
  }
  // Without a window to close, something else has to end the run: a frame count, the replay's end
  // or the scripted player.
  if (options.headless && options.frames == 0 && options.replay.empty() && !options.autoplay) {
    problem = "--headless needs --frames N";
    return std::nullopt;
  }
  if (options.headless && !options.screenshot.empty()) {
    problem = "--screenshot needs a window; it cannot go with --headless";
    return std::nullopt;
  }
  // A plain run with 0 frames goes on until it is closed and never reaches the capture in main.
  // With 60, main steps 1, then 58, and captures the last.
  if (!options.screenshot.empty() && options.frames == 0) {
    options.frames = 60;
  }
  return options;
}
