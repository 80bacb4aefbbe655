#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The layering of src/ read from its include lines. Each layer may include its own headers and
// those of the layers it builds on; the few links that run the other way between the game's
// subsystems are listed by file, each with its reason. Engine headers include only the standard
// library, glm and engine headers, and a pair of engine modules never includes each other both
// ways.
class IncludeLayering {
 public:
  // One line per include that breaks a rule, "path:line: what is wrong" with the path relative
  // to `root` (the src/ folder), in path order. Empty when the tree keeps to the layering.
  static std::vector<std::string> Check(const std::filesystem::path& root);
};
