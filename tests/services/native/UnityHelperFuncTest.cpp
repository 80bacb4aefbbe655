/*
 * Tests the single object through which the game calls the plugin and beside which the plugin's
 * messages arrive. Waking it adds a receiver to its own object and renames that object to the name
 * the messages are addressed to, so a posted message ends up raising a UnityHelper event. Posted
 * messages wait for the next driver step, while calls to the plugin run at once. Tests that change
 * the plugin or capture the log do so before the first Instance() call where they need to see the
 * waking itself.
 */
#include "services/native/UnityHelperFunc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/JavaBridge.h"
#include "services/ServicesFixture.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelper.h"

namespace services::testing {
namespace {

class UnityHelperFuncTest : public ServicesTest {
 protected:
  // The true given for Android_ExitGame comes back as the result of Unity_ExitGame.
  FakePlugin plugin{{{"Android_ExitGame", true}, {"Android_PermissionsAllow", {}}}};

  static int Receivers() {
    return static_cast<int>(engine::FindObjectsOfType<UnityHelper>().size());
  }
};

TEST_F(UnityHelperFuncTest, WakingSetsUpOneReceiverOnItsObjectRenamedForThePlugin) {
  UnityHelperFunc& func = UnityHelperFunc::Instance();
  EXPECT_TRUE(func.isActive);
  EXPECT_EQ(func.gameObject().name(), "UnityHelper");
  EXPECT_NE(func.GetComponent<UnityHelper>(), nullptr);
  // Waking has already set up the receiver, so repeating the set-up must not add a second one.
  func.InitUnityHelper();
  EXPECT_EQ(Receivers(), 1);
  EXPECT_EQ(&UnityHelperFunc::Instance(), &func);
  EXPECT_TRUE(func.SendAndroidSDKFactory());
  EXPECT_EQ(func.SendAndroidSDKFactory().name(), "com.tavro.helper.U3dPlugin");
}

TEST_F(UnityHelperFuncTest, PostedPluginMessagesReachTheReceiverAtTheNextFrame) {
  // Called only for its effect: it puts a receiver under the name the message below is posted to.
  UnityHelperFunc::Instance();
  std::vector<bool> raised;
  UnityHelper::UnityPermissionsRequestFinished.Add([&](bool value) { raised.push_back(value); });
  engine::JavaBridge::PostMessage("UnityHelper", "Unity_PermissionsRequestCallback", "True");
  EXPECT_TRUE(raised.empty());
  driver.Step();
  EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(UnityHelperFuncTest, GeneralCallsGoToThePluginWithTheirDebugLines) {
  TavroLogger::SetDebug(true);
  LogCapture log;
  UnityHelperFunc& func = UnityHelperFunc::Instance();
  EXPECT_TRUE(func.Unity_ExitGame());
  // The flag reaches the plugin as the text True or False, spelled as in the log line.
  func.Unity_PermissionsAllow(true);
  func.Unity_PermissionsAllow(false);
  // These three only write their line; the expected plugin calls end with the permissions.
  func.Unity_GetPlatformType();
  func.Unity_GetLanguageType();
  func.Unity_CheckHuaWeiPay();
  EXPECT_EQ(plugin.calls,
            (std::vector<std::string>{"Android_ExitGame()", "Android_PermissionsAllow(True)",
                                      "Android_PermissionsAllow(False)"}));
  const std::string tag(TavroLogger::TAG);
  // The exit line says Unity_ExitApp although the method is Unity_ExitGame, and only the last
  // three lines have the twelve dashes.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             tag + "Unity_ExitApp():", tag + "Unity_PermissionsAllow():True",
                             tag + "Unity_PermissionsAllow():False",
                             tag + std::string(12, '-') + "Unity_GetPlatformType():",
                             tag + std::string(12, '-') + "Unity_GetLanguageType():",
                             tag + std::string(12, '-') + "Unity_CheckHuaWeiPay():"}));
}

TEST_F(UnityHelperFuncTest, BridgeFailuresReachTheCaller) {
  // Must come before Instance(), because waking already looks the class up.
  engine::JavaBridge::inProcess().Unregister(UnityHelperFunc::kPluginClass);
  LogCapture log;
  // The class cannot be found while waking (the engine logs that), nor when a call needs it.
  UnityHelperFunc& func = UnityHelperFunc::Instance();
  EXPECT_FALSE(log.lines().empty());
  EXPECT_TRUE(func.isActive);
  EXPECT_THROW(func.Unity_ExitGame(), engine::JavaBridge::Error);

  // Registers the class again for the instance that woke without it. The failed look-up is not
  // remembered: the listed method now works, and only the one left out still throws.
  FakePlugin withoutExit{{{"Android_PermissionsAllow", {}}}};
  EXPECT_THROW(func.Unity_ExitGame(), engine::JavaBridge::Error);
  func.Unity_PermissionsAllow(true);
  EXPECT_EQ(withoutExit.calls, std::vector<std::string>{"Android_PermissionsAllow(True)"});
}

// The last input is a single accented letter held as two UTF-8 bytes; hashing it in another
// encoding would give a different digest. An empty input is valid and has a digest of its own.
TEST(UnityHelperFuncHash, IsTheLowerCaseHexDigestOfTheUtf8Bytes) {
  const struct {
    std::string input;
    std::string digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnityHelperFunc::GetMD5Hash(c.input), c.digest) << c.input;
  }
}

}  // namespace
}  // namespace services::testing
