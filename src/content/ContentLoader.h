#pragma once

#include <filesystem>

#include "content/ContentBuilder.h"
#include "content/ContentDefinitions.h"

struct LoadedContent {
  Content definitions;
  ContentTemplates templates;
};

// The start-up path: read the files under assets/content, check every rule, build the templates
// and play every pencil. Any problem throws a ContentError with the first message, so the game
// never starts on part of its content. Runs before the scene's own objects exist (see
// PlayabilityCheck).
class ContentLoader {
 public:
  static LoadedContent Load(const std::filesystem::path& assets);
};
