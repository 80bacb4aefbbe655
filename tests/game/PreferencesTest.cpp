/*
 * Checks how typed preferences are laid out in the raw store, by writing through one side and
 * reading through the other. Values written with Preferences are inspected with PreferenceStore,
 * and raw values planted in PreferenceStore are read back with a fallback. The store is shared by
 * the tests, so it is emptied before each one.
 */
#include "game/Preferences.h"

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "support/LogCapture.h"

using engine::PreferenceStore;
using Scripts::Services::DateTime;
using Scripts::Services::DateTimeKind;
using Scripts::Services::Preferences;

namespace {

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override { PreferenceStore::DeleteAll(); }
};

}  // namespace

TEST_F(PreferencesTest, BooleansAreTheIntegersOneAndZeroAndOnlyOneIsTrue) {
  Preferences::SetBoolean("on", true);
  Preferences::SetBoolean("off", false);
  EXPECT_EQ(PreferenceStore::GetInt("on", -1), 1);
  EXPECT_EQ(PreferenceStore::GetInt("off", -1), 0);

  // The fallback passed below is true, so a false result for 0, 2 and -1 comes from the stored
  // value and not from the default.
  const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& [value, expected] : stored) {
    PreferenceStore::SetInt("flag", value);
    EXPECT_EQ(Preferences::GetBoolean("flag", true), expected) << value;
  }
  EXPECT_TRUE(Preferences::GetBoolean("missing", true));
  EXPECT_FALSE(Preferences::GetBoolean("missing", false));
}

TEST_F(PreferencesTest, DateTimesAreTheBase64OfTheirPackedForm) {
  // A tick is 100 ns, hence ten million per second.
  const DateTime when(DateTime::kUnixEpochTicks + std::int64_t{1719835200} * 10'000'000,
                      DateTimeKind::Utc);
  Preferences::SetDateTime("when", when);
  EXPECT_EQ(PreferenceStore::GetString("when"), "ACBkVcWZ3Eg=");
  EXPECT_EQ(Preferences::GetDateTime("when", DateTime()), when);
}

TEST_F(PreferencesTest, ADamagedDateTimeGivesTheDefaultWithAWarning) {
  const DateTime fallback(42, DateTimeKind::Utc);
  const std::string_view damaged[] = {
      "not base64!",
      "AAAAAA==",      // four bytes
      "/////////z8=",  // ticks far beyond year 9999
  };
  for (const auto text : damaged) {
    PreferenceStore::SetString("when", text);
    // A new capture for each text starts the count at zero, so each damaged value must log exactly
    // one line.
    LogCapture log;
    EXPECT_EQ(Preferences::GetDateTime("when", fallback), fallback) << text;
    EXPECT_EQ(log.lines().size(), 1u) << text;
  }
  LogCapture log;
  PreferenceStore::SetString("when", "");
  EXPECT_EQ(Preferences::GetDateTime("when", fallback), fallback);
  EXPECT_EQ(Preferences::GetDateTime("missing", fallback), fallback);
  EXPECT_TRUE(log.lines().empty());
}
