#include "content/ContentLoader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"
#include "content/ContentProblem.h"
#include "engine/core/Loop.h"

namespace {

namespace fs = std::filesystem;

// The shipped content beside a translation table that is not there or not a table.
struct TranslationsFault {
  const char* fault;
  void (*make)(const fs::path& path);
  const char* rule;
};

void PrintTo(const TranslationsFault& fault, std::ostream* out) {
  *out << fault.fault;
}

const TranslationsFault kFaults[] = {
    {"missing", [](const fs::path&) {}, "the file is missing"},
    {"a folder", [](const fs::path& path) { fs::create_directory(path); },
     "the path is not a regular file"},
    {"empty", [](const fs::path& path) { std::ofstream{path}; }, "the file is empty"},
};

class UnreadableTranslations : public testing::TestWithParam<TranslationsFault> {
 protected:
  void SetUp() override {
    assets_ = fs::temp_directory_path() / ("pencils-loader-" + std::to_string(::getpid()));
    fs::remove_all(assets_);
    fs::create_directories(assets_);
    fs::create_directory_symlink(AssetsFolder() / "content", assets_ / "content");
    engine::Loop::Reset();
  }
  void TearDown() override {
    engine::Loop::Reset();
    fs::remove_all(assets_);
  }
  fs::path assets_;
};

// The checker takes empty text for "skip the translated-name rule", so a table that reads as
// nothing must stop the start rather than pass unchecked.
TEST_P(UnreadableTranslations, StopTheStartNamingTheTable) {
  GetParam().make(assets_ / "translations.csv");
  try {
    ContentLoader::Load(assets_);
    ADD_FAILURE() << "the content loaded";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.problem().file, "translations.csv");
    EXPECT_EQ(error.problem().rule.rfind(GetParam().rule, 0), 0u) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, UnreadableTranslations, testing::ValuesIn(kFaults));

// The game's own start: only a table that is not there at all shows the texts untranslated; one
// that is there but reads as nothing still stops it.
TEST_P(UnreadableTranslations, StopTheGameUnlessTheTableIsMissing) {
  GetParam().make(assets_ / "translations.csv");
  const bool missing = std::string_view(GetParam().fault) == "missing";
  try {
    const LoadedContent loaded =
        ContentLoader::Load(assets_, ContentLoader::MissingTranslations::ShowEnglish);
    EXPECT_TRUE(missing) << "the content loaded";
    EXPECT_TRUE(loaded.translations.empty());
    EXPECT_FALSE(loaded.templates.sets.empty());
  } catch (const ContentError& error) {
    EXPECT_FALSE(missing) << error.what();
  }
}

// The shipped content with one definition file replaced by something that is no file to read. A
// pipe must not block the start, and a folder must not pass for a file of broken JSON.
class UnreadableContentFile : public UnreadableTranslations {
 protected:
  void SetUp() override {
    UnreadableTranslations::SetUp();
    fs::remove(assets_ / "content");
    fs::create_directory(assets_ / "content");
    for (const auto& entry : fs::directory_iterator(AssetsFolder() / "content")) {
      fs::create_symlink(entry.path(), assets_ / "content" / entry.path().filename());
    }
    fs::create_symlink(AssetsFolder() / "translations.csv", assets_ / "translations.csv");
  }
};

const TranslationsFault kContentFaults[] = {
    {"missing", [](const fs::path&) {}, "the file is missing"},
    {"a folder", [](const fs::path& path) { fs::create_directory(path); },
     "the path is not a regular file"},
    {"a pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
     "the path is not a regular file"},
};

TEST_P(UnreadableContentFile, StopsTheStartNamingTheFile) {
  const fs::path path = assets_ / "content" / "sets.json";
  fs::remove(path);
  GetParam().make(path);
  try {
    ContentLoader::Load(assets_);
    ADD_FAILURE() << "the content loaded";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.problem().file, "sets.json");
    EXPECT_EQ(error.problem().rule, GetParam().rule) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, UnreadableContentFile, testing::ValuesIn(kContentFaults));

}  // namespace
