#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "content/ContentDefinitions.h"

// Reads the content files (materials.json, bodies.json, cutters.json, sets.json,
// environment.json, scene.json, layout.json, badges.json; the format is described in
// assets/README.md) into plain definitions. Only the form is checked here: malformed JSON, a
// missing or unknown field, a value of the wrong kind or beyond the bounds of its field
// (ContentFields). The rules between values are ContentChecker's.
class ContentReader {
 public:
  static constexpr std::string_view kFiles[] = {
      "materials.json",   "bodies.json", "cutters.json", "sets.json",
      "environment.json", "scene.json",  "layout.json",  "badges.json"};

  // Throws ContentError naming the file, the entry and what is wrong.
  static Content ReadFolder(const std::filesystem::path& folder);
  // Reads one file's text into the definitions; which kind it is follows from its name.
  static void ReadText(std::string_view fileName, std::string_view text, Content& content);
  // The whole text of one file of the assets folder. Anything but a regular file that can be read
  // whole is a ContentError naming the file: a folder would read as no text and a pipe would
  // block the start.
  static std::string ReadFile(const std::filesystem::path& path);
};
