#include "desktop/StandInSocial.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PluginFixture.h"

namespace plugin::testing {
namespace {

using Strings = std::vector<std::string>;

struct Authentication {
  int age = 0;
  std::string openId;
  // Stays at -1 until a known type name is found, which ReadRecord takes as the sign of an
  // unusable record.
  int type = -1;
};

// The game's reading of an authentication record: three comma-separated fields at least, a
// decimal age, the account id as it is, and the type by its exact name or number.
std::optional<Authentication> ReadRecord(std::string_view text) {
  // The order matters: a name's index becomes the type number, and the PlayerCase values below
  // rely on it. "30,player-7,AuthenticatedSucceed" gives age 30 and type 0.
  constexpr std::array<std::string_view, 5> kTypes{"AuthenticatedSucceed", "AuthenticatedFailure",
                                                   "AuthenticatedFailureNotNetworking",
                                                   "AuthenticatedUnderage", "AuthenticatedAgain"};
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Each round cuts off the text before the next comma. What follows the last comma is added after
  // the loop, so a text without commas still yields one field, and a trailing comma yields an
  // empty one.
  for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos;
       start = comma + 1) {
    fields.emplace_back(text.substr(start, comma - start));
  }
  fields.emplace_back(text.substr(start));
  if (fields.size() < 3) {
    return std::nullopt;
  }
  char* end = nullptr;
  Authentication record;
  record.age = static_cast<int>(std::strtol(fields[0].c_str(), &end, 10));
  // The age has to be a number through to its end, so "15x" is refused. An empty field needs its
  // own check, since strtol stops at the terminator there and would look finished.
  if (fields[0].empty() || *end != '\0') {
    return std::nullopt;
  }
  record.openId = fields[1];
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    if (fields[2] == kTypes[i]) {
      record.type = static_cast<int>(i);
    }
  }
  if (record.type < 0) {
    return std::nullopt;
  }
  return record;
}

// One row of the table: the kind to install, with the age and type number its record must carry.
// The text in the first member becomes part of the test's name.
struct PlayerCase {
  const char* kind;
  PluginSettings::PlayerKind setting;
  int age;
  int type;
};

class EveryKindOfPlayer : public PluginTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(EveryKindOfPlayer, SignsInAndIsDescribedByItsAuthenticationRecord) {
  const PlayerCase& player = GetParam();
  PluginSettings settings;
  settings.player.kind = player.setting;
  // Assigning the kind directly does not touch the age, whereas parsed settings derive it from the
  // kind, so it is set here by hand.
  settings.player.age = PluginSettings::DefaultAge(player.setting);
  settings.player.accountId = "player-7";
  Install(settings);

  // Signed out at first whatever the kind. After the sign-in the answer is true even for
  // unverified and offline players, because only a guest is held back.
  EXPECT_FALSE(Call<bool>("Android_SocialNetworkingAuthenticated"));
  Call("Android_SocialNetworkingSignIn", "NONE");
  EXPECT_TRUE(Call<bool>("Android_SocialNetworkingAuthenticated"));
  const Strings heard = Heard();
  // Asserted before indexing: the boolean comes first and the record second.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], "Unity_SocialNetworkingSignInCallBack(true)");
  const std::string prefix = "Unity_AuthenticatedCallBack(";
  ASSERT_TRUE(heard[1].starts_with(prefix)) << heard[1];
  // Drops the callback's name with its opening parenthesis at the front and the closing
  // parenthesis at the end, leaving the bare record.
  const std::string text = heard[1].substr(prefix.size(), heard[1].size() - prefix.size() - 1);
  const std::optional<Authentication> record = ReadRecord(text);
  ASSERT_TRUE(record.has_value()) << text;
  EXPECT_EQ(record->age, player.age);
  EXPECT_EQ(record->openId, "player-7");
  EXPECT_EQ(record->type, player.type);

  // No signInKind is set, so repeating the authentication must send the very same record, and only
  // the record.
  Call("Android_Authenticated", "Anti_Again");
  EXPECT_EQ(Heard(), Strings{"Unity_AuthenticatedCallBack(" + text + ")"});
}

// The last number of each row is an index into kTypes, so adult is 0 and again is 4. The
// generator's names must be unique and made of letters, digits or underscores, as the test
// framework demands.
INSTANTIATE_TEST_SUITE_P(
    StandInSocial, EveryKindOfPlayer,
    ::testing::Values(PlayerCase{"adult", PluginSettings::PlayerKind::Adult, 30, 0},
                      PlayerCase{"unverified", PluginSettings::PlayerKind::Unverified, 0, 1},
                      PlayerCase{"offline", PluginSettings::PlayerKind::Offline, 0, 2},
                      PlayerCase{"minor", PluginSettings::PlayerKind::Minor, 15, 3},
                      PlayerCase{"again", PluginSettings::PlayerKind::Again, 0, 4}),
    [](const auto& named) { return std::string(named.param.kind); });

// A refused sign-in sends the boolean alone. A record after it would tell the game about a player
// who is not there.
TEST_F(PluginTest, AFailedSignInSendsNoRecordAndLeavesThePlayerSignedOut) {
  PluginSettings settings;
  settings.player.signIn = false;
  Install(settings);
  Call("Android_SocialNetworkingSignIn", "AntiAddic_tag");
  EXPECT_EQ(Heard(), Strings{"Unity_SocialNetworkingSignInCallBack(false)"});
  EXPECT_FALSE(Call<bool>("Android_SocialNetworkingAuthenticated"));
  EXPECT_FALSE(Call<bool>("Android_ShowSocialNetworkingAchievements"));
}

TEST_F(PluginTest, AchievementsAndLeaderboardsAnswerWhileSignedInUntilSignOut) {
  Call("Android_SocialNetworkingSignIn", "NONE");
  // The integer types are spelled out because Call takes its arguments as given: a bare 9 would go
  // through as an int, not as the 64-bit score.
  EXPECT_TRUE(Call<bool>("Android_SocialNetworkingUnlockAchievements", "first", std::int32_t{1}));
  EXPECT_TRUE(Call<bool>("Android_SocialNetworkingReportLeaderboard", "best", std::int64_t{9}));
  Call("Android_SocialNetworkingSignOut", "NONE");
  EXPECT_FALSE(Call<bool>("Android_SocialNetworkingAuthenticated"));
  EXPECT_FALSE(Call<bool>("Android_ShowSocialNetworkingLeaderboard"));
}

// The file gives both kind and age, and the explicit 9 wins over the 15 a minor gets by default,
// while the type still follows the kind. The record arrives without any sign-in before it.
TEST_F(PluginTest, AnAgeFromTheSettingsTakesTheKindsPlace) {
  PluginSettings settings = PluginSettings::Parse(
      R"({"player": {"kind": "minor", "age": 9, "accountId": "kid"}})", "the test");
  Install(settings);
  Call("Android_Authenticated", "Anti_Again");
  EXPECT_EQ(Heard(), Strings{"Unity_AuthenticatedCallBack(9,kid,AuthenticatedUnderage)"});
}

// A guest's silent sign-in reports success, yet the authenticated query stays false. The player's
// own sign-in then replaces unverified with adult, and the age moves from the configured 0 to the
// adult default of 30; only the account id is kept.
TEST_F(PluginTest, AGuestIsSignedInSilentlyButNotAuthenticatedUntilSigningInThemselves) {
  PluginSettings settings;
  settings.player.kind = PluginSettings::PlayerKind::Unverified;
  settings.player.age = 0;
  settings.player.accountId = "guest";
  settings.player.guest = true;
  settings.player.signInKind = PluginSettings::PlayerKind::Adult;
  Install(settings);

  Call("Android_SocialNetworkingSignIn", "NONE");
  EXPECT_EQ(Heard(), (Strings{"Unity_SocialNetworkingSignInCallBack(true)",
                              "Unity_AuthenticatedCallBack(0,guest,AuthenticatedFailure)"}));
  EXPECT_FALSE(Call<bool>("Android_SocialNetworkingAuthenticated"));

  // The sign-in the player asked for is the real-name check: from now on an adult.
  Call("Android_SocialNetworkingSignIn", "AntiAddic_tag");
  EXPECT_EQ(Heard(), (Strings{"Unity_SocialNetworkingSignInCallBack(true)",
                              "Unity_AuthenticatedCallBack(30,guest,AuthenticatedSucceed)"}));
  EXPECT_TRUE(Call<bool>("Android_SocialNetworkingAuthenticated"));
}

TEST_F(PluginTest, AGuestWhoseOwnSignInFailsStaysSignedOut) {
  PluginSettings settings;
  settings.player.kind = PluginSettings::PlayerKind::Unverified;
  settings.player.guest = true;
  // Refuses only the sign-in the player asks for. The guest's silent one still succeeds, as the
  // first message below shows.
  settings.player.signIn = false;
  settings.player.signInKind = PluginSettings::PlayerKind::Adult;
  Install(settings);
  Call("Android_SocialNetworkingSignIn", "NONE");
  // Only the boolean is compared, but this reading also clears the record that came with it, so
  // the next expectation starts clean.
  EXPECT_EQ(Heard().front(), "Unity_SocialNetworkingSignInCallBack(true)");
  Call("Android_SocialNetworkingSignIn", "AntiAddic_tag");
  EXPECT_EQ(Heard(), Strings{"Unity_SocialNetworkingSignInCallBack(false)"});
  EXPECT_FALSE(Call<bool>("Android_SocialNetworkingAuthenticated"));
  Call("Android_Authenticated", "Anti_Again");
  EXPECT_EQ(Heard(), Strings{"Unity_AuthenticatedCallBack(30,desktop-player,AuthenticatedSucceed)"})
      << "a repeated authentication is the real-name check too";
}

// Covers a player who is not a guest: the silent sign-in still reports the unverified kind with
// age 0, and only the repeated authentication moves on to the minor, with that kind's default age
// of 15 in place of the configured one.
TEST_F(PluginTest, ARepeatedAuthenticationReportsTheSignInKindWithItsOwnAge) {
  PluginSettings settings;
  settings.player.kind = PluginSettings::PlayerKind::Unverified;
  settings.player.age = 0;
  settings.player.signInKind = PluginSettings::PlayerKind::Minor;
  Install(settings);
  Call("Android_SocialNetworkingSignIn", "NONE");
  EXPECT_EQ(Heard().back(), "Unity_AuthenticatedCallBack(0,desktop-player,AuthenticatedFailure)");
  Call("Android_Authenticated", "Anti_Again");
  EXPECT_EQ(Heard(),
            Strings{"Unity_AuthenticatedCallBack(15,desktop-player,AuthenticatedUnderage)"});
}

}  // namespace
}  // namespace plugin::testing
