/*
 * Runs reading, checking and building in that order, because the checker compares the definitions
 * with the translations and the builder may only see what passed. A failure leaves by exception,
 * so a caller never receives a partly filled LoadedContent.
 */
#include "content/ContentLoader.h"

#include "content/ContentChecker.h"
#include "content/ContentProblem.h"
#include "content/ContentReader.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kTranslations = "translations.csv";

}  // namespace

LoadedContent ContentLoader::Load(const std::filesystem::path& assets,
                                  MissingTranslations missing) {
  LoadedContent loaded;
  loaded.definitions = ContentReader::ReadFolder(assets / "content");
  // The overload taking an error code keeps the probe itself from throwing. A table that exists
  // but is empty still goes through ReadTranslations and is refused, even with ShowEnglish.
  std::error_code ignored;
  if (missing == MissingTranslations::ShowEnglish &&
      !std::filesystem::exists(assets / kTranslations, ignored)) {
    engine::Log::Warning("{} is missing: every text is shown in English", kTranslations);
  } else {
    loaded.translations = ReadTranslations(assets);
  }
  std::vector<ContentProblem> problems =
      ContentChecker::Check(loaded.definitions, loaded.translations);
  if (!problems.empty()) {
    throw ContentError(problems.front());
  }
  loaded.templates = ContentBuilder::Build(loaded.definitions);
  return loaded;
}

std::string ContentLoader::ReadTranslations(const std::filesystem::path& assets) {
  std::string text = ContentReader::ReadFile(assets / kTranslations);
  if (text.empty()) {
    throw ContentError(ContentProblem{
        kTranslations, "", "the file is empty; the table needs at least its header row"});
  }
  return text;
}
