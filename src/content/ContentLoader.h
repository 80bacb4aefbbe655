#pragma once

#include <filesystem>

#include "content/ContentBuilder.h"
#include "content/ContentDefinitions.h"

struct LoadedContent {
  Content definitions;
  ContentTemplates templates;
};

// The start-up path: read the files under assets/content and the translation table, check every
// rule and build the templates. Any problem throws a ContentError with the first message, so the
// game never starts on part of its content. Playing every pencil through is the content tool's
// and the tests' work: it costs several times the build.
class ContentLoader {
 public:
  static LoadedContent Load(const std::filesystem::path& assets);
};
