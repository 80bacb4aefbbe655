#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "content/ContentBuilder.h"
#include "content/ContentDefinitions.h"

struct LoadedContent {
  Content definitions;
  ContentTemplates templates;
  std::string translations;  // the text of the translation table
};

// The start-up path: read the files under assets/content and the translation table, check every
// rule and build the templates. Any problem throws a ContentError with the first message, so the
// game never starts on part of its content, and nothing is built from definitions that broke a
// rule (the builder trusts them). Playing every pencil through is the content tool's and the
// tests' work: it costs several times the build.
class ContentLoader {
 public:
  // What a translation table gone missing from the assets means. The content tool refuses it; the
  // game shows its texts in English, as it does for any text without a translation, with one log
  // line, rather than not starting at all.
  enum class MissingTranslations : std::uint8_t { Refuse, ShowEnglish };

  static LoadedContent Load(const std::filesystem::path& assets,
                            MissingTranslations missing = MissingTranslations::Refuse);
  // The text of assets/translations.csv. A missing, unreadable or empty table is a ContentError:
  // empty text would pass the checker with its translated-name rule skipped.
  static std::string ReadTranslations(const std::filesystem::path& assets);
};
