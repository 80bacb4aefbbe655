// Checks the include lines of a source tree against the layering:
//   include_layering <src folder>
// Prints every include that breaks it and exits with 1; 0 when there is none, 2 on bad usage.

#include <cstdio>
#include <filesystem>

#include "IncludeLayering.h"

int main(int argc, char** argv) {
  if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
    std::fprintf(stderr, "usage: include_layering <src folder>\n");
    return 2;
  }
  const auto problems = IncludeLayering::Check(argv[1]);
  for (const auto& problem : problems) {
    std::fprintf(stderr, "%s\n", problem.c_str());
  }
  if (!problems.empty()) {
    std::fprintf(stderr, "%zu include lines break the layering\n", problems.size());
    return 1;
  }
  return 0;
}
