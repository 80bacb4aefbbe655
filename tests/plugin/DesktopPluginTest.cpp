/*
 * Checks the desktop plugin from the game's side: calls go through JavaBridge by class and method
 * name, and answers come back as return values or as messages noted by the fixture's recorder. One
 * table lists the accepted argument forms and drives a parameterised test; a shorter one lists
 * forms that must be refused. The remaining tests cover uninstalling and the behaviour that
 * depends on PluginSettings, which they change by installing the plugin again. Messages are read
 * with Heard(), which runs a frame first and then empties the recorder, so each comparison sees
 * only what came since the last one.
 */
#include "desktop/DesktopPlugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "engine/core/EngineFixture.h"
#include "engine/platform/App.h"
#include "engine/platform/JavaBridge.h"
#include "support/LogCapture.h"

namespace plugin::testing {
namespace {

using engine::JavaBridge;
using Value = JavaBridge::Value;
using Result = JavaBridge::Result;

struct CallCase {
  std::string method;
  // The alternative each value holds matters as well as the count: an int32 and an int64 are
  // different argument forms.
  std::vector<Value> args;
  // Both the kind asked of the bridge and the kind the returned value is checked against.
  Result result;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of CallCase;
// without it a failing row would be printed as raw bytes. Rows that differ only in argument types
// print alike, such as the two Android_AnalyticeFlurryEvent rows with 2 arguments.
void PrintTo(const CallCase& call, std::ostream* out) {
  *out << call.method << " with " << call.args.size() << " arguments";
}

// Names the string alternative outright, so that a literal's pointer is never a candidate for the
// bool one.
Value Text(const char* text) {
  return Value(std::in_place_type<std::string>, text);
}

// Every method of the plugin in every argument form the game's kit calls it with, and the
// result the kit expects back.
const std::vector<CallCase>& EveryCall() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. A
  // method appears once per argument form; a form added to the plugin needs its own row here to be
  // covered.
  static const std::vector<CallCase> calls{
      {"Android_InitializeAds", {}, Result::Void},
      {"Android_ShowBannerAds", {}, Result::Void},
      {"Android_CloseBannerAds", {}, Result::Void},
      {"Android_ShowInterstitialAds", {}, Result::Void},
      {"Android_ShowRewardVideoAds", {}, Result::Void},
      {"Android_ShowNativeAds", {}, Result::Void},
      {"Android_CloseNativeAds", {}, Result::Void},
      {"Android_ShowPromoWindowAds", {}, Result::Void},
      {"Android_ClosePromoWindowAds", {}, Result::Void},
      {"Android_ShowTestSuitAds", {}, Result::Void},
      {"Android_PurchasrInitalizd", {}, Result::Void},
      {"Android_CheckPayDetail", {}, Result::Void},
      {"Android_SocialNetworkingInitalizd", {}, Result::Void},
      {"Android_InterstitialAdAvilable", {}, Result::Bool},
      {"Android_RewardVideoIsAvailable", {}, Result::Bool},
      {"Android_AnalyticeInitializeFlurry", {Text("key")}, Result::Void},
      {"Android_AnalyticeInitializeAppflyer", {Text("dev"), Text("app")}, Result::Void},
      {"Android_AnalyticeInitializTalkingData", {Text("app"), Text("channel")}, Result::Void},
      {"Android_AnalyticeFlurryEvent", {Text("id")}, Result::Void},
      {"Android_AnalyticeFlurryEvent", {Text("id"), Text("k,v")}, Result::Void},
      {"Android_AnalyticeFlurryEvent", {Text("id"), Value(true)}, Result::Void},
      {"Android_AnalyticeFlurryEvent", {Text("id"), Text("k,v"), Value(false)}, Result::Void},
      {"Android_AnalyticFlurryEndEventTimed", {Text("id")}, Result::Void},
      {"Android_AnalyticFlurryEndEventTimed", {Text("id"), Text("key,event")}, Result::Void},
      {"Android_AnalyticAppFlyerEvent", {Text("name"), Text("k,v>l,w")}, Result::Void},
      {"Android_AnalyticTalkingDataEvent", {Text("id")}, Result::Void},
      {"Android_AnalyticTalkingDataEvent", {Text("id"), Text("label")}, Result::Void},
      {"Android_AnalyticTalkingDataEvent", {Text("id"), Text("label"), Text("k,v")}, Result::Void},
      {"Android_PurchaserBuyId", {Text("pencils.coins.small")}, Result::Bool},
      {"Android_PurchaserRestore", {Text("pencils.noads")}, Result::Bool},
      {"Android_PurchaserPrice", {Text("pencils.coins.small")}, Result::StringArray},
      {"Android_SocialNetworkingAuthenticated", {}, Result::Bool},
      {"Android_SocialNetworkingSignIn", {Text("NONE")}, Result::Void},
      {"Android_SocialNetworkingSignOut", {Text("NONE")}, Result::Void},
      {"Android_Authenticated", {Text("Anti_Again")}, Result::Void},
      {"Android_PurchaserConvertCode", {Text("PENCILS2027")}, Result::Void},
      {"Android_ShowSocialNetworkingAchievements", {}, Result::Bool},
      {"Android_SocialNetworkingUnlockAchievements", {Text("first")}, Result::Bool},
      {"Android_SocialNetworkingUnlockAchievements",
       {Text("first"), Value(std::int32_t{2})},
       Result::Bool},
      {"Android_ShowSocialNetworkingLeaderboard", {}, Result::Bool},
      {"Android_ShowSocialNetworkingLeaderboard", {Text("best")}, Result::Bool},
      {"Android_SocialNetworkingReportLeaderboard",
       {Text("best"), Value(std::int64_t{120})},
       Result::Bool},
      {"Android_SocialNetworkingReportLeaderboard",
       {Text("best"), Value(std::int64_t{120}), Text("meta")},
       Result::Bool},
      {"Android_ExitGame", {}, Result::Bool},
      {"Android_PermissionsAllow", {Text("True")}, Result::Void},
  };
  return calls;
}

class EveryMethod : public PluginTest, public ::testing::WithParamInterface<CallCase> {};

// Uses the bridge's untyped Call, which takes the result kind and the arguments as data, because
// the typed helper of the fixture needs them at compile time.
TEST_P(EveryMethod, AnswersWithTheResultTheKitExpects) {
  const CallCase& call = GetParam();
  // Both initialisers run before each row, whatever it tests, so the rows for these two methods
  // call them a second time.
  Call("Android_InitializeAds");
  Call("Android_PurchasrInitalizd");
  const JavaBridge::Class found = JavaBridge::FindClass(DesktopPlugin::kClassName);
  const Value result = found.Call(call.method, call.result, call.args);
  switch (call.result) {
    case Result::Void:
      EXPECT_TRUE(std::holds_alternative<std::monostate>(result));
      break;
    case Result::Bool:
      EXPECT_TRUE(std::holds_alternative<bool>(result));
      break;
    case Result::StringArray:
      // Has to be an ASSERT: std::get on the next line throws when the variant holds something
      // else.
      ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(result));
      EXPECT_EQ(std::get<std::vector<std::string>>(result).size(), 6u);
      break;
    // No row asks for this kind. The case keeps the switch complete and makes a row added with it
    // fail instead of passing unchecked.
    case Result::String:
      ADD_FAILURE() << "no method answers with one String";
  }
  // Runs a frame while the plugin is still installed, so work the call left for the next frame
  // happens inside this test and not after TearDown.
  Step();
}

// Without a name generator the tests are numbered by row from 0, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(DesktopPlugin, EveryMethod, ::testing::ValuesIn(EveryCall()));

TEST_F(PluginTest, ArgumentsAMethodDoesNotTakeAreNoSuchMethod) {
  // Most rows are near misses of accepted forms. The achievement step is an int32 and the
  // leaderboard score an int64, and each is given here in the other width, so the bridge must not
  // convert between them. The event with a bool before its text has the right types in the wrong
  // order.
  const std::vector<CallCase> wrong{
      {"Android_InitializeAds", {Text("extra")}, Result::Void},
      {"Android_PurchaserBuyId", {}, Result::Bool},
      {"Android_PurchaserBuyId", {Value(std::int32_t{3})}, Result::Bool},
      {"Android_AnalyticeFlurryEvent", {Value(true)}, Result::Void},
      {"Android_AnalyticeFlurryEvent", {Text("id"), Value(true), Text("k,v")}, Result::Void},
      {"Android_AnalyticAppFlyerEvent", {Text("name")}, Result::Void},
      {"Android_SocialNetworkingUnlockAchievements",
       {Text("id"), Value(std::int64_t{2})},
       Result::Bool},
      {"Android_SocialNetworkingReportLeaderboard",
       {Text("id"), Value(std::int32_t{2})},
       Result::Bool},
      {"Android_NoSuchThing", {}, Result::Void},
  };
  const JavaBridge::Class found = JavaBridge::FindClass(DesktopPlugin::kClassName);
  for (const CallCase& call : wrong) {
    SCOPED_TRACE(call.method);
    EXPECT_THROW(found.Call(call.method, call.result, call.args), JavaBridge::Error);
  }
  // The kit's own result kinds are checked too: a boolean method asked for nothing.
  EXPECT_THROW(found.Call("Android_ExitGame", Result::Void, {}), JavaBridge::Error);
  // A refused call must not have sent a message before it threw.
  EXPECT_TRUE(Heard().empty());
}

TEST_F(PluginTest, AnUninstalledPluginIsNoClassAndItsOldHandlesReachNothing) {
  // Taken while the plugin is installed, to show that a handle does not keep it reachable.
  // TearDown calls Uninstall again after this test, so Uninstall has to accept that nothing is
  // installed.
  const JavaBridge::Class found = JavaBridge::FindClass(DesktopPlugin::kClassName);
  DesktopPlugin::Uninstall();
  EXPECT_THROW(JavaBridge::FindClass(DesktopPlugin::kClassName), JavaBridge::Error);
  EXPECT_THROW(found.CallStatic<bool>("Android_ExitGame"), JavaBridge::Error);
}

TEST_F(PluginTest, ExitIsLeftToTheGameUnlessTheSettingsHandIt) {
  EXPECT_FALSE(Call<bool>("Android_ExitGame"));
  EXPECT_FALSE(engine::App::quitRequested());

  PluginSettings handled;
  handled.exitHandled = true;
  // Installs over the running plugin without an Uninstall between; the fixture's plugin pointer
  // moves to the new one.
  Install(handled);
  EXPECT_TRUE(Call<bool>("Android_ExitGame"));
  EXPECT_TRUE(engine::App::quitRequested());
  // The quit request belongs to App and not to the plugin, so it would outlive this test. The
  // checks above are EXPECTs, so this line is reached even when one fails.
  engine::App::ClearQuitRequest();
}

TEST_F(PluginTest, ThePermissionAnswerComesBackAsTheRequestResult) {
  Call("Android_PermissionsAllow", "True");
  Call("Android_PermissionsAllow", "False");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Unity_PermissionsRequestCallback(true)",
                                               "Unity_PermissionsRequestCallback(false)"}));

  // Created only now, so the lines it holds come from the unrecognised answer alone: \"yes\" is
  // neither \"True\" nor \"False\", sends no message and leaves one log line that quotes it.
  LogCapture log;
  Call("Android_PermissionsAllow", "yes");
  EXPECT_TRUE(Heard().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("\"yes\""), std::string::npos);
}

TEST_F(PluginTest, TheDebugSwitchIsSentOnceBeforeTheFirstAnswerWhenAskedFor) {
  // With the default settings the debug message must be absent, so the answer is the only thing
  // heard.
  Call("Android_PurchasrInitalizd");
  EXPECT_EQ(Heard(), std::vector<std::string>{"Unity_PurchaseInitializedCallBack(true)"});

  PluginSettings debug;
  debug.debugLog = true;
  // A new installation starts over: its first answer is preceded by the debug message although the
  // earlier plugin had already answered. Two calls therefore give three messages.
  Install(debug);
  Call("Android_PurchasrInitalizd");
  Call("Android_PurchasrInitalizd");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Unity_SetDebugCallBack(true)",
                                               "Unity_PurchaseInitializedCallBack(true)",
                                               "Unity_PurchaseInitializedCallBack(true)"}));
}

}  // namespace
}  // namespace plugin::testing
