#include "content/ContentLoader.h"

#include <fstream>
#include <sstream>

#include "content/ContentChecker.h"
#include "content/ContentProblem.h"
#include "content/ContentReader.h"

LoadedContent ContentLoader::Load(const std::filesystem::path& assets) {
  LoadedContent loaded;
  loaded.definitions = ContentReader::ReadFolder(assets / "content");
  std::ifstream in(assets / "translations.csv", std::ios::binary);
  if (!in) {
    throw ContentError(ContentProblem{"translations.csv", "", "the file cannot be read"});
  }
  std::stringstream translations;
  translations << in.rdbuf();
  std::vector<ContentProblem> problems =
      ContentChecker::Check(loaded.definitions, translations.str());
  if (!problems.empty()) {
    throw ContentError(problems.front());
  }
  loaded.templates = ContentBuilder::Build(loaded.definitions);
  return loaded;
}
