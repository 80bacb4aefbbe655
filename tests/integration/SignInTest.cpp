/*
 * Checks what the social manager passes on from the installed plugin: sign-in results,
 * authentication records, permission answers, and the callbacks of achievements and leaderboards.
 * The fixture subscribes to three static events of the manager and collects their arguments in
 * separate lists. Two kinds of answer are kept apart: events arrive with the next frame, so a test
 * steps the driver before comparing, while achievement and leaderboard callbacks must have run by
 * the time the call returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "desktop/DesktopPlugin.h"
#include "desktop/PluginSettings.h"
#include "services/native/UnityHelperFunc.h"
#include "services/social/PinegroveSocialNetworksManager.h"

// Failures name the record's fields rather than its bytes.
static void PrintTo(const Authenticating& record, std::ostream* out) {
  *out << record.age << "," << record.openId << "," << static_cast<int>(record.authenticatedType);
}

namespace integration::testing {
namespace {

using Kind = plugin::PluginSettings::PlayerKind;

class SignInTest : public KitTest {
 protected:
  PinegroveSocialNetworksManager& Start(plugin::PluginSettings settings) {
    // Subscribing comes before Instance(), so nothing the manager raises once awake is missed. No
    // frame is stepped here; a test that needs an answer steps the driver itself.
    Install(std::move(settings));
    PinegroveSocialNetworksManager::TavroLoginSucceeded.Add(
        [this](bool signedIn) { logins.push_back(signedIn); });
    PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Add(
        [this](const Authenticating& record) { records.push_back(record); });
    PinegroveSocialNetworksManager::TavroPermissionsFinished.Add(
        [this](bool granted) { permissions.push_back(granted); });
    return PinegroveSocialNetworksManager::Instance();
  }

  std::vector<bool> logins;
  std::vector<Authenticating> records;
  std::vector<bool> permissions;
};

struct PlayerCase {
  std::string name;
  Kind kind;
  bool signIn;
  // What the kit reads from the stand-in's authentication record.
  Authenticating record;

  friend void PrintTo(const PlayerCase& tested, std::ostream* out) { *out << tested.name; }
};

class PlayerKindTest : public SignInTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerKindTest, SignInBringsThePlayersAuthenticationRecord) {
  const PlayerCase& param = GetParam();
  plugin::PluginSettings settings;
  settings.player.kind = param.kind;
  // The age follows from the kind, 30 for Adult, 15 for Minor and 0 for the others, and comes back
  // as the record's first field.
  settings.player.age = plugin::PluginSettings::DefaultAge(param.kind);
  settings.player.signIn = param.signIn;
  PinegroveSocialNetworksManager& social = Start(settings);

  social.Login("NONE");
  // Login returns before its answer is delivered; the list fills in the following frame.
  EXPECT_TRUE(logins.empty());
  driver.Step();
  EXPECT_EQ(logins, std::vector<bool>{param.signIn});
  // A failed sign-in brings no record at all, so the expected list is then empty instead of
  // holding a failure record.
  EXPECT_EQ(records, param.signIn ? std::vector<Authenticating>{param.record}
                                  : std::vector<Authenticating>{});
  EXPECT_EQ(social.IsAuthenticated(), param.signIn);

  // Asking again brings the record, signed in or not.
  records.clear();
  // The record depends on the player's kind and not on the sign-in: the SignInFails row got none
  // above and gets the adult's record here.
  social.ShowAuthenticated("Anti_Again");
  driver.Step();
  EXPECT_EQ(records, std::vector<Authenticating>{param.record});

  // Signing out takes effect without a frame, unlike signing in.
  social.SignOut("NONE");
  EXPECT_FALSE(social.IsAuthenticated());
}

// The five kinds give five different authentication types; the three with age 0 can be told apart
// by the type alone.
INSTANTIATE_TEST_SUITE_P(
    Players, PlayerKindTest,
    ::testing::Values(PlayerCase{"Adult",
                                 Kind::Adult,
                                 true,
                                 {30, "desktop-player", AuthenticatedType::AuthenticatedSucceed}},
                      PlayerCase{"Minor",
                                 Kind::Minor,
                                 true,
                                 {15, "desktop-player", AuthenticatedType::AuthenticatedUnderage}},
                      PlayerCase{"Unverified",
                                 Kind::Unverified,
                                 true,
                                 {0, "desktop-player", AuthenticatedType::AuthenticatedFailure}},
                      PlayerCase{"Offline",
                                 Kind::Offline,
                                 true,
                                 {0, "desktop-player",
                                  AuthenticatedType::AuthenticatedFailureNotNetworking}},
                      PlayerCase{"AskedAgain",
                                 Kind::Again,
                                 true,
                                 {0, "desktop-player", AuthenticatedType::AuthenticatedAgain}},
                      PlayerCase{"SignInFails",
                                 Kind::Adult,
                                 false,
                                 {30, "desktop-player", AuthenticatedType::AuthenticatedSucceed}}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(SignInTest, AchievementsAndLeaderboardsAnswerWhetherThePlayerIsSignedIn) {
  using Callback = PinegroveSocialNetworksManager::Callback;
  using Operation = std::function<void(PinegroveSocialNetworksManager&, Callback)>;
  // Every argument form the plugin takes: ids, int steps, long scores, metadata.
  const std::vector<std::pair<std::string, Operation>> operations{
      {"ShowAchievements", [](auto& s, Callback c) { s.ShowAchievements(std::move(c)); }},
      {"UnlockAchievements(id)",
       [](auto& s, Callback c) { s.UnlockAchievements("first_pencil", std::move(c)); }},
      {"UnlockAchievements(id, steps)",
       [](auto& s, Callback c) { s.UnlockAchievements("ten_pencils", 3, std::move(c)); }},
      {"ShowLeaderboard", [](auto& s, Callback c) { s.ShowLeaderboard(std::move(c)); }},
      {"ShowLeaderboard(id)", [](auto& s, Callback c) { s.ShowLeaderboard("best", std::move(c)); }},
      {"ReportLeaderboard(id, score)",
       [](auto& s, Callback c) {
         // Five billion does not fit in 32 bits, whose signed maximum is 2147483647, so this row
         // needs the score to be taken as a 64-bit value.
         s.ReportLeaderboard("best", std::int64_t{5'000'000'000}, std::move(c));
       }},
      {"ReportLeaderboard(id, score, metadata)",
       [](auto& s, Callback c) { s.ReportLeaderboard("best", 42, "set 2", std::move(c)); }},
  };
  PinegroveSocialNetworksManager& social = Start({});

  // Signed out goes first because nothing has logged in yet; the second pass logs in once and
  // repeats the same calls.
  for (const bool signedIn : {false, true}) {
    if (signedIn) {
      social.Login("AntiAddic_tag");
      driver.Step();
    }
    for (const auto& [name, operation] : operations) {
      std::vector<bool> answers;
      // The callback holds a reference to a list local to this pass, so it must run before the
      // call returns and not be kept for later. Comparing with a one-element list also rejects a
      // missing or doubled answer.
      operation(social, [&answers](bool answer) { answers.push_back(answer); });
      EXPECT_EQ(answers, std::vector<bool>{signedIn}) << name;
    }
  }
}

class PermissionTest : public SignInTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PermissionTest, ThePermissionAnswerComesBackToTheSocialManager) {
  // Called for its side effects: it subscribes the handlers and wakes the manager that receives
  // the answer. The request itself goes through UnityHelperFunc.
  Start({});
  UnityHelperFunc::Instance().Unity_PermissionsAllow(GetParam());
  driver.Step();
  EXPECT_EQ(permissions, std::vector<bool>{GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Answers, PermissionTest, ::testing::Bool(),
                         [](const auto& tested) { return tested.param ? "Granted" : "Refused"; });

}  // namespace
}  // namespace integration::testing
