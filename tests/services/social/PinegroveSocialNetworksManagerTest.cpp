/*
 * Drives the social networks manager against a fake Java plugin. Calls go down from the manager to
 * the plugin, which records each one as text; results come back either as the plugin's direct
 * return value or as messages posted to the helper object, which reach the manager's static events
 * when a frame runs. The manager must exist before a message is stepped through, so tests call
 * Instance() first even when they don't use the result.
 */
#include "services/social/PinegroveSocialNetworksManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/JavaBridge.h"
#include "services/ServicesFixture.h"
#include "services/native/TavroLogger.h"
#include "services/social/NativeSocialNetwoksProxy.h"

namespace services::testing {
namespace {

// Gathers what the manager's events deliver into one vector per event, so a test can compare whole
// sequences and also see that nothing came.
class SocialTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The events are static, so listeners can be added here before any manager has been created.
    PinegroveSocialNetworksManager::TavroLoginSucceeded.Add(
        [this](bool signedIn) { logins.push_back(signedIn); });
    PinegroveSocialNetworksManager::TavroAuthenticateSucceeded.Add(
        [this](bool value) { authenticateSucceeded.push_back(value); });
    PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Add(
        [this](const Authenticating& record) { records.push_back(record); });
    PinegroveSocialNetworksManager::TavroPermissionsFinished.Add(
        [this](bool granted) { permissions.push_back(granted); });
  }
  // What the plugin would send, delivered when the next frame begins.
  static void Send(std::string_view message, std::string_view text) {
    // The message only waits after this call; a test must step the driver before looking at the
    // results.
    engine::JavaBridge::PostMessage("UnityHelper", message, text);
  }

  // Maps each plugin method to the answer it gives, with {} where no value is returned. A test can
  // change an answer midway through plugin.answers.
  FakePlugin plugin{{
      {"Android_SocialNetworkingInitalizd", {}},
      {"Android_SocialNetworkingAuthenticated", true},
      {"Android_SocialNetworkingSignIn", {}},
      {"Android_SocialNetworkingSignOut", {}},
      {"Android_Authenticated", {}},
      {"Android_ShowSocialNetworkingAchievements", true},
      {"Android_SocialNetworkingUnlockAchievements", false},
      {"Android_ShowSocialNetworkingLeaderboard", true},
      {"Android_SocialNetworkingReportLeaderboard", false},
  }};
  std::vector<bool> logins;
  std::vector<bool> authenticateSucceeded;
  std::vector<Authenticating> records;
  std::vector<bool> permissions;
};

TEST_F(SocialTest, WakingPutsThePluginProxyUnderTheManagerAndInitialisesThePlugin) {
  // Debug logging and the capture are both on before the manager is first requested, since the
  // line looked for is written while it wakes.
  TavroLogger::SetDebug(true);
  LogCapture log;
  PinegroveSocialNetworksManager& manager = PinegroveSocialNetworksManager::Instance();
  EXPECT_EQ(manager.gameObject().name(), "PinegroveSocialNetworksManager");
  engine::Transform* helper = manager.transform().Find("NativeSocialNetwoksHelper");
  ASSERT_NE(helper, nullptr);
  EXPECT_NE(helper->gameObject().GetComponent<NativeSocialNetwoksProxy>(), nullptr);
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_SocialNetworkingInitalizd()"});
  EXPECT_TRUE(log.Logged(std::string(TavroLogger::TAG) +
                         "----------Unity_SocialNetworkingInitalizd() == Android"));
  // A second request must return the same manager and must not initialise the plugin again, so the
  // call count stays at 1.
  EXPECT_EQ(&PinegroveSocialNetworksManager::Instance(), &manager);
  EXPECT_EQ(plugin.calls.size(), 1u);
}

// One sign-in as the plugin would tell it: the two message texts sent, then the values the
// listeners should receive.
struct Player {
  const char* kind;
  const char* signedIn;  // the sign-in message's text
  std::string record;    // the authentication record that follows it
  bool loginSucceeded;
  Authenticating authenticating;
};

// Sends the sign-in result and then the authentication record for each player. The cases cover
// both ways of writing the type, by name and as the number 1, and a failed sign-in whose record
// still arrives with an empty id.
TEST_F(SocialTest, SignInReportsEachKindOfPlayerAtTheNextFrame) {
  using enum AuthenticatedType;
  const std::vector<Player> players = {
      {"adult",
       "true",
       "18,adult-7,AuthenticatedSucceed",
       true,
       {18, "adult-7", AuthenticatedSucceed}},
      {"minor",
       "True",
       "15,minor-3,AuthenticatedUnderage",
       true,
       {15, "minor-3", AuthenticatedUnderage}},
      {"unverified", "true", "0,guest-1,1", true, {0, "guest-1", AuthenticatedFailure}},
      {"offline",
       " FALSE ",
       "0,,AuthenticatedFailureNotNetworking",
       false,
       {0, "", AuthenticatedFailureNotNetworking}},
  };
  PinegroveSocialNetworksManager& manager = PinegroveSocialNetworksManager::Instance();
  for (const Player& player : players) {
    SCOPED_TRACE(player.kind);
    // The vectors last for the whole test, so each player starts from empty ones. Clearing the
    // calls also removes the initialisation recorded when the manager woke.
    logins.clear();
    records.clear();
    plugin.calls.clear();
    manager.Login("AntiAddic_tag");
    EXPECT_EQ(plugin.calls,
              std::vector<std::string>{"Android_SocialNetworkingSignIn(AntiAddic_tag)"});
    Send("Unity_SocialNetworkingSignInCallBack", player.signedIn);
    Send("Unity_AuthenticatedCallBack", player.record);
    // Posting alone must not reach the listeners; the single step below delivers both messages.
    EXPECT_TRUE(logins.empty());
    driver.Step();
    EXPECT_EQ(logins, std::vector<bool>{player.loginSucceeded});
    EXPECT_EQ(records, std::vector<Authenticating>{player.authenticating});
  }
  // Neither message raises this separate event, not even for the adult whose type is
  // AuthenticatedSucceed.
  EXPECT_TRUE(authenticateSucceeded.empty());
}

TEST_F(SocialTest, AskingAgainAndSigningOutGoToThePlugin) {
  PinegroveSocialNetworksManager& manager = PinegroveSocialNetworksManager::Instance();
  plugin.calls.clear();
  EXPECT_TRUE(manager.IsAuthenticated());
  // Changing the answer between two equal questions shows that the manager asks the plugin each
  // time and keeps no copy of the first reply.
  plugin.answers["Android_SocialNetworkingAuthenticated"] = false;
  EXPECT_FALSE(manager.IsAuthenticated());
  manager.ShowAuthenticated("Anti_Again");
  manager.SignOut("NONE");
  EXPECT_EQ(plugin.calls, (std::vector<std::string>{"Android_SocialNetworkingAuthenticated()",
                                                    "Android_SocialNetworkingAuthenticated()",
                                                    "Android_Authenticated(Anti_Again)",
                                                    "Android_SocialNetworkingSignOut(NONE)"}));
  Send("Unity_AuthenticatedCallBack", "16,minor-3,AuthenticatedAgain");
  driver.Step();
  EXPECT_EQ(records,
            (std::vector<Authenticating>{{16, "minor-3", AuthenticatedType::AuthenticatedAgain}}));
}

// Each row wraps one overload in a lambda, so calls with different arguments run through the same
// checks. The score 5000000000 does not fit in 32 bits and must reach the plugin whole; the L in
// the recorded call marks a Java long.
TEST_F(SocialTest, AchievementsAndLeaderboardsHandThePluginsAnswerToTheCallbackAtOnce) {
  using Manager = PinegroveSocialNetworksManager;
  const struct {
    std::function<void(Manager&, Manager::Callback)> call;
    std::string pluginCall;
    bool answer;
  } cases[] = {
      {[](Manager& m, Manager::Callback c) { m.ShowAchievements(c); },
       "Android_ShowSocialNetworkingAchievements()", true},
      {[](Manager& m, Manager::Callback c) { m.UnlockAchievements("first_pencil", c); },
       "Android_SocialNetworkingUnlockAchievements(first_pencil)", false},
      {[](Manager& m, Manager::Callback c) { m.UnlockAchievements("sharpener", 3, c); },
       "Android_SocialNetworkingUnlockAchievements(sharpener,3)", false},
      {[](Manager& m, Manager::Callback c) { m.ShowLeaderboard(c); },
       "Android_ShowSocialNetworkingLeaderboard()", true},
      {[](Manager& m, Manager::Callback c) { m.ShowLeaderboard("best", c); },
       "Android_ShowSocialNetworkingLeaderboard(best)", true},
      {[](Manager& m, Manager::Callback c) { m.ReportLeaderboard("best", 5000000000, c); },
       "Android_SocialNetworkingReportLeaderboard(best,5000000000L)", false},
      {[](Manager& m, Manager::Callback c) { m.ReportLeaderboard("best", -2, "round 3", c); },
       "Android_SocialNetworkingReportLeaderboard(best,-2L,round 3)", false},
  };
  Manager& manager = Manager::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pluginCall);
    plugin.calls.clear();
    std::vector<bool> answers;
    c.call(manager, [&answers](bool answer) { answers.push_back(answer); });
    // No frame has run since the call, so the answer must have been handed over before it
    // returned.
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
    // An empty callback is skipped; the plugin is still asked.
    c.call(manager, nullptr);
    EXPECT_EQ(plugin.calls, (std::vector<std::string>{c.pluginCall, c.pluginCall}));
  }
}

TEST_F(SocialTest, TheAuthenticationRecordIsLoggedOnlyWhenItReads) {
  TavroLogger::SetDebug(true);
  PinegroveSocialNetworksManager::Instance();
  LogCapture log;
  // The start of the line logged for a record that reads; its absence is checked first, then its
  // presence with the fields after it.
  const std::string typeLine = std::string(TavroLogger::TAG) + "Tavro \u7C7B\u578B\uFF1A";
  // With only two fields the record cannot be read, so neither the event nor the type line may
  // appear, only the error.
  Send("Unity_AuthenticatedCallBack", "16,minor-3");
  driver.Step();
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(log.Logged(typeLine));
  EXPECT_TRUE(log.Logged("authentication record: 2 fields where 3 are needed"));

  Send("Unity_AuthenticatedCallBack", "16,minor-3,3");
  driver.Step();
  EXPECT_EQ(records.size(), 1u);
  EXPECT_TRUE(log.Logged(typeLine + "16,minor-3,3"));
}

// Three messages wait for the same frame and are delivered in the order sent. The unreadable one
// adds no entry, so two results remain.
TEST_F(SocialTest, ThePermissionResultIsPassedOn) {
  PinegroveSocialNetworksManager::Instance();
  Send("Unity_PermissionsRequestCallback", "true");
  Send("Unity_PermissionsRequestCallback", "False");
  Send("Unity_PermissionsRequestCallback", "granted");  // not a boolean: dropped
  driver.Step();
  EXPECT_EQ(permissions, (std::vector<bool>{true, false}));
}

TEST_F(SocialTest, ADestroyedManagerForwardsNothing) {
  PinegroveSocialNetworksManager& manager = PinegroveSocialNetworksManager::Instance();
  // The proxy is looked up through the manager, so this has to happen before the manager is
  // destroyed.
  auto* proxy = manager.transform()
                    .Find("NativeSocialNetwoksHelper")
                    ->gameObject()
                    .GetComponent<NativeSocialNetwoksProxy>();
  std::vector<bool> proxyLogins;
  proxy->LoginSucceeded().Add([&proxyLogins](bool signedIn) { proxyLogins.push_back(signedIn); });
  // The component only: its object, and the proxy under it, stay.
  engine::Destroy(manager);
  // A frame runs before the message is sent, so the destruction has taken effect by the time it
  // arrives.
  driver.Step();
  Send("Unity_SocialNetworkingSignInCallBack", "true");
  driver.Step();
  // The proxy still raising its own event proves that the message was delivered, so the empty
  // vector below means the manager no longer forwards it.
  EXPECT_EQ(proxyLogins, std::vector<bool>{true});
  EXPECT_TRUE(logins.empty());
}

TEST_F(SocialTest, AMissingPluginMethodReachesTheCaller) {
  // Registered in place of the fixture's plugin before anything finds the class.
  FakePlugin withoutSignIn{{{"Android_SocialNetworkingInitalizd", {}}}};
  PinegroveSocialNetworksManager& manager = PinegroveSocialNetworksManager::Instance();
  EXPECT_THROW(manager.Login("NONE"), engine::JavaBridge::Error);
}

}  // namespace
}  // namespace services::testing
