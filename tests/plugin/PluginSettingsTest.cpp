/*
 * Checks how plugin settings come about: built in code, parsed from text, loaded from a path or
 * found through an environment variable. Broken input is measured against one yardstick,
 * ExpectDefaults, while LogCapture shows what was reported; one fault costs the whole file, not
 * just the bad entry. The last test turns from reading to use: it installs settings with malformed
 * messages switched on, drives the plugin through its Android_ calls and asks Readable whether the
 * game could mistake an answer for a real one.
 */
#include "desktop/PluginSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "engine/core/EngineFixture.h"
#include "support/LogCapture.h"

namespace plugin::testing {
namespace {

using Kind = PluginSettings::PlayerKind;

// The parts of the settings a player notices.
void ExpectDefaults(const PluginSettings& settings) {
  // The age is held to a lower bound and the products only to being present, so the exact default
  // age or catalogue can change without failing the tests that call this.
  EXPECT_DOUBLE_EQ(settings.ads.warmupSeconds, 2.0);
  EXPECT_DOUBLE_EQ(settings.ads.fillRate, 1.0);
  EXPECT_DOUBLE_EQ(settings.ads.failureRate, 0.0);
  EXPECT_TRUE(settings.player.signIn);
  EXPECT_EQ(settings.player.kind, Kind::Adult);
  EXPECT_GE(settings.player.age, 18);
  EXPECT_TRUE(settings.store.available);
  EXPECT_EQ(settings.store.outcome, PluginSettings::Outcome::Succeed);
  EXPECT_FALSE(settings.store.products.empty());
  EXPECT_FALSE(settings.exitHandled);
  EXPECT_FALSE(settings.malformedMessages);
}

// An empty object has to give the same result as a value built in code, and silently: leaving
// everything out is normal use, not a fault.
TEST(PluginSettings, TheDefaultsLetAFreshPlayerPlay) {
  ExpectDefaults(PluginSettings{});
  LogCapture log;
  ExpectDefaults(PluginSettings::Parse("{}", "empty.json"));
  EXPECT_TRUE(log.lines().empty());
}

// Defaults survive entry by entry, even inside a group the file names: rewardedSeconds moves to 1
// while its neighbour interstitialSeconds stays at 3, and naming codes leaves the default products
// in place. The age is different: the file gives none, yet it follows the kind, so offline brings
// 0 instead of the adult default of 18 or more.
TEST(PluginSettings, AFileSetsWhatItNamesAndLeavesTheRest) {
  const PluginSettings settings = PluginSettings::Parse(R"({
      "ads": {"warmupSeconds": 0.5, "fillRate": 0.25, "rewardedSeconds": 1},
      "player": {"signIn": false, "kind": "offline", "accountId": "nowhere"},
      "store": {"outcome": "cancel", "codes": {"FREE": {"productId": "p", "count": 3}}},
      "exitHandled": true, "malformedMessages": true})",
                                                        "full.json");
  EXPECT_DOUBLE_EQ(settings.ads.warmupSeconds, 0.5);
  EXPECT_DOUBLE_EQ(settings.ads.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(settings.ads.rewardedSeconds, 1.0);
  EXPECT_DOUBLE_EQ(settings.ads.interstitialSeconds, 3.0);
  EXPECT_FALSE(settings.player.signIn);
  EXPECT_EQ(settings.player.kind, Kind::Offline);
  EXPECT_EQ(settings.player.age, 0);
  EXPECT_EQ(settings.player.accountId, "nowhere");
  EXPECT_FALSE(settings.player.guest);
  EXPECT_FALSE(settings.player.signInKind.has_value()) << "the player stays who they are";
  EXPECT_EQ(settings.store.outcome, PluginSettings::Outcome::Cancel);
  // Asserted, not just expected, because the next two lines index the first code.
  ASSERT_EQ(settings.store.codes.size(), 1u);
  EXPECT_EQ(settings.store.codes[0].code, "FREE");
  EXPECT_EQ(settings.store.codes[0].count, 3);
  EXPECT_EQ(settings.store.products.size(), PluginSettings::DefaultStore().products.size());
  EXPECT_TRUE(settings.exitHandled);
  EXPECT_TRUE(settings.malformedMessages);
}

// Each case pairs one fault with a piece of text the log line must contain, usually the path of
// the bad entry. The good parts of a faulty file are dropped too: the first case lacks its last
// brace, and its fillRate of 0.5 must still come out as the default 1.0.
TEST(PluginSettings, AMalformedFileNamesItsFaultAndGivesTheDefaults) {
  struct Case {
    const char* text;
    const char* named;
  };
  // The prices "1e3" and "inf" are here because strtod would accept both, so a price needs a
  // stricter reading than that. The key "fillrate" shows that names are case-sensitive and that an
  // unknown name is a fault, not something to skip; the guest value 1 shows that a number does not
  // pass for a boolean.
  const std::vector<Case> cases{
      {R"({"ads": {"fillRate": 0.5})", "not valid JSON"},
      {R"([1, 2])", "settings is not an object"},
      {R"({"ads": {"fillRate": 2}})", "ads.fillRate"},
      {R"({"ads": {"warmupSeconds": "2"}})", "ads.warmupSeconds"},
      {R"({"ads": {"fillrate": 0.5}})", "ads.fillrate is not a setting"},
      {R"({"player": {"kind": "child"}})", "\"child\""},
      {R"({"player": {"signInKind": "child"}})", "player.signInKind"},
      {R"({"player": {"guest": 1}})", "player.guest"},
      {R"({"player": {"age": -1}})", "player.age"},
      {R"({"player": {"accountId": "a,b"}})", "player.accountId holds a comma"},
      {R"({"store": {"outcome": true}})", "store.outcome"},
      {R"({"store": {"products": [{"title": "no id"}]}})", "store.products[0] has no id"},
      {R"({"store": {"products": [{"id": "p", "price": "six"}]}})", "store.products[0].price"},
      {R"({"store": {"products": [{"id": "p", "price": "1e3"}]}})", "store.products[0].price"},
      {R"({"store": {"products": [{"id": "p", "price": "inf"}]}})", "store.products[0].price"},
      {R"({"store": {"products": [{"id": "p", "price": "1", "type": "Gift"}]}})", "Gift"},
      {R"({"store": {"codes": {"A": {"count": 1.5}}}})", "store.codes.A.count"},
      {R"({"debugLog": "yes"})", "settings.debugLog"},
  };
  for (const Case& at : cases) {
    SCOPED_TRACE(at.text);
    // Made anew for each case, so the count below covers this parse alone.
    LogCapture log;
    ExpectDefaults(PluginSettings::Parse(at.text, "broken.json"));
    // One fault gives exactly one line. The assertion also guards the three reads of the first
    // line that follow.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("broken.json"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(at.named), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("defaults"), std::string::npos) << log.lines()[0];
  }
}

TEST(PluginSettings, TheExampleFileReadsWithoutAFault) {
  LogCapture log;
  const PluginSettings settings = PluginSettings::Load(PENCILS_PLUGIN_EXAMPLE);
  // The streamed front() is evaluated only when the expectation fails, which is when there is a
  // line to show; on success the list is empty and front() would be undefined.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(settings.player.kind, Kind::Minor);
  EXPECT_EQ(settings.store.products.size(), 2u);
}

// One file per kind of player, for trying each path of the anti-addiction flow by hand.
TEST(PluginSettings, EveryPlayerFileReadsWithoutAFaultAsTheKindItIsNamedFor) {
  struct Case {
    const char* file;
    Kind kind;
    int age;
    bool guest;
    // Empty when signing in leaves the player's kind as it is. The two unverified files set Adult,
    // so they can lead from the unverified state to a verified one.
    std::optional<Kind> signInKind;
  };
  const std::vector<Case> cases{
      {"adult.json", Kind::Adult, 30, false, std::nullopt},
      {"minor-15.json", Kind::Minor, 15, false, std::nullopt},
      {"unverified.json", Kind::Unverified, 0, false, Kind::Adult},
      {"unverified-guest.json", Kind::Unverified, 0, true, Kind::Adult},
      {"offline.json", Kind::Offline, 0, false, std::nullopt},
      {"again.json", Kind::Again, 0, false, std::nullopt},
  };
  for (const Case& at : cases) {
    SCOPED_TRACE(at.file);
    LogCapture log;
    const PluginSettings settings =
        PluginSettings::Load(std::filesystem::path(PENCILS_PLUGIN_PLAYERS) / at.file);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(settings.player.kind, at.kind);
    EXPECT_EQ(settings.player.age, at.age);
    EXPECT_EQ(settings.player.guest, at.guest);
    EXPECT_EQ(settings.player.signInKind, at.signInKind);
    EXPECT_TRUE(settings.debugLog) << "the debug panel shortens the allowance";
  }
}

// Gives each test its own file path in the temporary folder without creating anything there. The
// test's name is part of the path, so tests of this fixture running side by side do not overwrite
// each other's file.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            (std::string("PluginSettingsTest.") +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a variable left set would point later tests
    // at a file that is removed on the next line.
    unsetenv(PluginSettings::kEnvironmentVariable);
    std::filesystem::remove(path_);
  }

  // The stream is a temporary that is flushed and closed at the end of the statement, so the text
  // is on disk before the caller goes on to read it.
  void Write(const std::string& text) { std::ofstream(path_) << text; }

  std::filesystem::path path_;
};

TEST_F(SettingsFile, TheEnvironmentNamesTheFileAndWithoutItTheDefaultsHold) {
  // Needs the variable to be unset when the test process starts, since SetUp does not clear it.
  ExpectDefaults(PluginSettings::FromEnvironment());
  Write(R"({"player": {"kind": "minor"}})");
  setenv(PluginSettings::kEnvironmentVariable, path_.c_str(), 1);
  EXPECT_EQ(PluginSettings::FromEnvironment().player.kind, Kind::Minor);
}

// Nothing calls Write here, so the path names a file that does not exist.
TEST_F(SettingsFile, AFileThatCannotBeReadIsNamedAndGivesTheDefaults) {
  LogCapture log;
  ExpectDefaults(PluginSettings::Load(path_));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(path_.string()), std::string::npos);
}

// Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so a
// loader that simply opened the path would hang the test. Both kinds of path must be reported by
// name and give the defaults.
TEST_F(SettingsFile, APipeOrAFolderAtThePathGivesTheDefaultsWithoutWaiting) {
  const struct {
    const char* what;
    // Plain function pointers are enough because the lambdas capture nothing. A failed ASSERT_EQ
    // inside one leaves only that lambda, not the test.
    void (*make)(const std::filesystem::path&);
  } cases[] = {
      {"pipe", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
  };
  for (const auto& c : cases) {
    // Clears what the previous round made, as a folder cannot be created where the pipe still
    // stands.
    std::filesystem::remove_all(path_);
    c.make(path_);
    LogCapture log;
    ExpectDefaults(PluginSettings::Load(path_));
    EXPECT_TRUE(log.Logged(path_.string())) << c.what;
  }
  std::filesystem::remove_all(path_);
}

// Any way the game's receiver could read a text: a boolean, an authentication record, a
// product record or a redeem record. True when one of them accepts it.
bool Readable(const std::string& text) {
  // Only the boolean reading ignores case and outer white space, so it works on a copy. For a text
  // of nothing but spaces the first erase empties it, and the second then starts at npos + 1,
  // which is 0, and has nothing to remove.
  std::string trimmed = text;
  trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
  trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
  for (char& c : trimmed) {
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can have where char is signed.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (trimmed == "true" || trimmed == "false") {
    return true;
  }
  // Starts with one field, so an empty text counts as one empty field and a trailing comma adds
  // another: "a,b," gives three.
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  const auto number = [](const std::string& field) {
    char* end = nullptr;
    std::strtod(field.c_str(), &end);
    // strtod must consume the whole field. The empty check is separate because for "" it stops at
    // the terminator and would look like a full match.
    return !field.empty() && *end == '\0';
  };
  // Examples that count as readable: "0,guest,AuthenticatedFailure" has three fields and a number
  // first; a product record has six with its price, such as 6.00, at index 4;
  // "true,pencils.coins.small,200,Carver" opens with a boolean and has four.
  const bool authentication = fields.size() >= 3 && number(fields[0]);
  const bool product = fields.size() >= 6 && number(fields[4]);
  const bool redeem = fields.size() >= 4 && (fields[0] == "true" || fields[0] == "false");
  return authentication || product || redeem;
}

TEST_F(PluginTest, TheTestModeSendsOnlyTextsTheGameCannotRead) {
  PluginSettings settings;
  settings.malformedMessages = true;
  settings.debugLog = true;
  Install(settings);
  Call("Android_SocialNetworkingSignIn", "NONE");
  Call("Android_PurchasrInitalizd");
  Call<bool>("Android_PurchaserBuyId", "pencils.coins.small");
  Call("Android_PurchaserConvertCode", "PENCILS2027");
  Call("Android_PermissionsAllow", "True");
  Call("Android_Authenticated", "Anti_Again");
  Call("Android_ShowInterstitialAds");
  const std::vector<std::string> heard = Heard();
  ASSERT_EQ(heard.size(), 9u);
  std::vector<std::string> texts;
  for (const std::string& message : heard) {
    // Takes what lies between the first parenthesis and the last character: for "F(abc)" that is 6
    // - 1 - 2 = 3 characters from index 2, "abc". Parentheses inside the text are kept.
    const std::string text =
        message.substr(message.find('(') + 1, message.size() - message.find('(') - 2);
    EXPECT_FALSE(Readable(text)) << message;
    texts.push_back(text);
  }
  EXPECT_EQ(texts[0], "");
  EXPECT_GT(texts[4].size(), 1000u) << "a very long text is among them";
}

}  // namespace
}  // namespace plugin::testing
