/*
 * Exercises how App opens links, takes quit requests, and derives the system language from locale
 * names and environment variables. The fixture swaps App's launcher for one that stores each
 * argument list, so OpenURL runs in full while no program starts. The link tests then compare what
 * was stored with what was logged. Launcher, quit request and environment outlive a single test,
 * so whatever a test changes it puts back or clears.
 */
#include "engine/platform/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformFixture.h"

namespace engine {
namespace {

// Records what would have been started instead of starting it.
class AppTest : public test::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    previous_ = App::SetLauncher([this](const std::vector<std::string>& argv) {
      launched_.push_back(argv);
      // OpenURL passes the launcher's answer on, so true stands for a successful start; the
      // failure test installs its own launcher.
      return true;
    });
  }
  void TearDown() override {
    // The recording launcher captures this fixture, so it has to be gone before the fixture is
    // destroyed.
    App::SetLauncher(previous_);
    PlatformFixture::TearDown();
  }

  std::vector<std::vector<std::string>> launched_;

 private:
  App::Launcher previous_;
};

TEST_F(AppTest, WebAddressesGoToTheOpenerAsOneArgument) {
  // Shell syntax inside an address stays inert: no shell ever sees it.
  const std::vector<std::string> urls = {"https://example.org/privacy",
                                         "HTTP://example.org/a?b=1&c=$(touch%20x)"};
  for (const std::string& url : urls) {
    EXPECT_TRUE(App::OpenURL(url)) << url;
  }
  // Fatal on mismatch, because the loop below indexes launched_ by position in urls.
  ASSERT_EQ(launched_.size(), urls.size());
  for (std::size_t i = 0; i < urls.size(); ++i) {
    EXPECT_EQ(launched_[i], (std::vector<std::string>{"xdg-open", urls[i]}));
  }
}

TEST_F(AppTest, OtherSchemesAndMalformedAddressesAreRefusedWithALogLine) {
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:alert(1)", "; rm -rf ~",
        "$(reboot)", "https://x.org/ && rm -rf ~", "https://x.org/\n--help", "http:example.org", "",
        "mailto:a@b.c", "-https://x.org"}) {
    SCOPED_TRACE(url);
    // Counted afresh per address, so a line logged for an earlier one cannot satisfy the check.
    const std::size_t before = lines().size();
    EXPECT_FALSE(App::OpenURL(url));
    EXPECT_GT(lines().size(), before);
  }
  EXPECT_TRUE(launched_.empty());
}

TEST_F(AppTest, StoreLinksAreLoggedAndOpenNothing) {
  const std::string link = "market://details?id=" + std::string(App::identifier());
  EXPECT_FALSE(App::OpenURL(link));
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(Logged(link));
}

TEST_F(AppTest, AFailedLaunchIsReportedAndLogged) {
  // Replaces the recorder from SetUp. The returned launcher is dropped, since TearDown restores
  // the one in previous_.
  App::SetLauncher([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(App::OpenURL("https://example.org"));
  EXPECT_TRUE(Logged("example.org"));
}

TEST(App, QuitIsARequestTheLoopReads) {
  App::ClearQuitRequest();
  EXPECT_FALSE(App::quitRequested());
  App::Quit();
  EXPECT_TRUE(App::quitRequested());
  App::ClearQuitRequest();
}

TEST(App, IdentifierIsTheBuildsAppId) {
  EXPECT_EQ(App::identifier(), PENCILS_APP_ID);
}

TEST(App, LocaleNamesMapToLanguages) {
  // For Chinese a script outranks a region: "zh-Hant-CN" is Traditional although CN alone gives
  // Simplified. Encoding and "@" suffixes do not affect the result.
  const std::vector<std::pair<const char*, SystemLanguage>> cases = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK.Big5HKSCS", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"ru", SystemLanguage::Russian},
      {"en_US.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"pt_BR@euro", SystemLanguage::Portuguese},
      {"uk_UA", SystemLanguage::Ukrainian},
      {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(App::LanguageFromLocale(locale), language) << locale;
  }
}

TEST(App, SystemLanguageTakesTheFirstSetLocaleVariable) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : names) {
    if (const char* value = ::getenv(name)) {
      // Stored as a string, because the pointer from getenv may not survive the changes below.
      saved.emplace_back(name, value);
    }
    ::unsetenv(name);
  }
  ::setenv("LANG", "ru_RU.UTF-8", 1);
  // Variables are added from lowest to highest priority, so each new value must override those
  // already set: LANG, then LC_MESSAGES, then LC_ALL.
  EXPECT_EQ(App::systemLanguage(), SystemLanguage::Russian);
  ::setenv("LC_MESSAGES", "zh_CN.UTF-8", 1);
  EXPECT_EQ(App::systemLanguage(), SystemLanguage::ChineseSimplified);
  ::setenv("LC_ALL", "", 1);  // set but empty counts as unset
  EXPECT_EQ(App::systemLanguage(), SystemLanguage::ChineseSimplified);
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(App::systemLanguage(), SystemLanguage::Japanese);

  // Clearing all three first leaves those that were unset at the start unset again.
  for (const char* name : names) {
    ::unsetenv(name);
  }
  for (const auto& [name, value] : saved) {
    ::setenv(name.c_str(), value.c_str(), 1);
  }
}

}  // namespace
}  // namespace engine
