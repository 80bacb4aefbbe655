#include "content/ContentLoader.h"

#include <fstream>
#include <system_error>

#include "content/ContentChecker.h"
#include "content/ContentProblem.h"
#include "content/ContentReader.h"

namespace {

constexpr const char* kTranslations = "translations.csv";

}  // namespace

LoadedContent ContentLoader::Load(const std::filesystem::path& assets) {
  LoadedContent loaded;
  loaded.definitions = ContentReader::ReadFolder(assets / "content");
  loaded.translations = ReadTranslations(assets);
  std::vector<ContentProblem> problems =
      ContentChecker::Check(loaded.definitions, loaded.translations);
  if (!problems.empty()) {
    throw ContentError(problems.front());
  }
  loaded.templates = ContentBuilder::Build(loaded.definitions);
  return loaded;
}

std::string ContentLoader::ReadTranslations(const std::filesystem::path& assets) {
  const std::filesystem::path path = assets / kTranslations;
  auto fail = [](const char* rule) {
    return ContentError(ContentProblem{kTranslations, "", rule});
  };
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    throw fail("the file is missing");
  }
  // A folder would read as empty text and a pipe would block the start.
  if (!std::filesystem::is_regular_file(status)) {
    throw fail(error ? "the file cannot be read" : "the path is not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (!in.eof()) {
    throw fail("the file cannot be read");
  }
  if (text.empty()) {
    throw fail("the file is empty; the table needs at least its header row");
  }
  return text;
}
