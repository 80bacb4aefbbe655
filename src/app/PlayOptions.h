#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line of the desktop game.
struct PlayOptions {
  std::string dataDir;  // empty: the platform's data folder
  int width = 540;      // portrait phone proportions
  int height = 960;
  bool fullscreen = false;
  std::string lang;  // a locale code such as "ru" or "zh_CN"; empty: the system's
  bool headless = false;
  int frames = 0;  // 0: until the window is closed
  std::string screenshot;
  std::string
      plugin;  // the desktop plugin's settings file; empty: $PENCILS_PLUGIN_SETTINGS or none
  // Where the cheat-resistant clock starts, as local time; runs on from there.
  std::optional<std::chrono::local_seconds> clock;
  // Sessions kept and played again, and the scripted player.
  std::string record;  // the session's input, frame times and seed go to this replay file
  std::string replay;  // plays this replay file instead of taking input
  bool autoplay = false;
  int rounds = 1;  // rounds the scripted player plays before the program ends
  bool help = false;

  static constexpr std::string_view kUsage =
      "usage: pencils [--data-dir DIR] [--window WxH] [--fullscreen] [--lang CODE]\n"
      "               [--headless --frames N] [--screenshot FILE] [--plugin FILE]\n"
      "               [--clock \"YYYY-MM-DD HH:MM\"] [--record FILE] [--replay FILE]\n"
      "               [--autoplay [--rounds N]] [--help]\n"
      "  --data-dir DIR     keep the progress and the carved pencils in DIR\n"
      "  --window WxH       window size in pixels (default 540x960)\n"
      "  --fullscreen       fill the screen\n"
      "  --lang CODE        play in this language (en, zh, ru) instead of the system's\n"
      "  --headless         no window: step the game at 1/60 s for --frames N frames\n"
      "  --frames N         stop after N frames\n"
      "  --screenshot FILE  write the last frame to FILE as PNG (60 frames unless --frames)\n"
      "  --plugin FILE      the publisher plugin's stand-in plays by these settings (JSON, see\n"
      "                     plugin/desktop/example-settings.json): who plays, ads, store;\n"
      "                     plugin/desktop/players/ holds one file per kind of player\n"
      "  --clock \"YYYY-MM-DD HH:MM\"\n"
      "                     start the game's clock at this local time; it never runs back, so\n"
      "                     the data folder keeps it: try it with a --data-dir of its own\n"
      "  --record FILE      keep this session (input, frame times, seed) as a replay in FILE\n"
      "  --replay FILE      play the replay in FILE again, on a data folder in the state the\n"
      "                     recording began from (with --headless, no --frames needed)\n"
      "  --autoplay         a scripted player plays --rounds N rounds (default 1), buying\n"
      "                     colours as its money allows, then the program ends\n"
      "  --help             show this text\n";

  // Nothing when the line has an unknown option, a missing or bad value, --headless without
  // --frames (or a replay or the scripted player to end the run), or --replay with --record or
  // --autoplay; `problem` then says which.
  static std::optional<PlayOptions> Parse(const std::vector<std::string_view>& arguments,
                                          std::string& problem);
};
