#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/Log.h"
#include "services/ads/PinegroveAdManagers.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelperFunc.h"
#include "services/social/PinegroveSocialNetworksManager.h"
#include "support/LogCapture.h"

namespace integration::testing {
namespace {

std::string Tagged(std::string_view line) {
  return std::string(TavroLogger::TAG) + std::string(line);
}

struct DebugCase {
  std::string name;
  bool debugLog;

  friend void PrintTo(const DebugCase& tested, std::ostream* out) { *out << tested.name; }
};

class DebugSwitchTest : public KitTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugSwitchTest, TheStandInSwitchesTheKitsLogAtTheFirstCall) {
  const bool on = GetParam().debugLog;
  plugin::PluginSettings settings;
  settings.debugLog = on;
  Install(settings);
  LogCapture log;

  // Waking the ad manager makes the kit's first call into the plugin.
  PinegroveAdManagers& ads = PinegroveAdManagers::Instance();
  EXPECT_FALSE(TavroLogger::GetDebug());
  driver.Step();
  EXPECT_EQ(TavroLogger::GetDebug(), on);

  // The line written before the switch arrived stays unwritten; the poll's lines follow it.
  StepUntil(11.5);
  ASSERT_TRUE(ads.IsRewardedVideoAdReady());
  EXPECT_FALSE(log.Logged("Unity_InitializeAds() == Android"));
  EXPECT_EQ(log.Logged(Tagged("----------Unity_RewardVideoIsAvailable() == Android")), on);
  EXPECT_EQ(log.Logged(Tagged("Native Mediation Reward Video Ad Is Ready successful")), on);
  EXPECT_EQ(log.Logged(std::string(TavroLogger::TAG)), on);

  // The switch comes once: the game's own choice afterwards stands.
  TavroLogger::SetDebug(!on);
  UnityHelperFunc::Instance().Unity_ExitGame();
  driver.Step();
  EXPECT_EQ(TavroLogger::GetDebug(), !on);
}

INSTANTIATE_TEST_SUITE_P(Settings, DebugSwitchTest,
                         ::testing::Values(DebugCase{"On", true}, DebugCase{"Off", false}),
                         [](const auto& tested) { return tested.param.name; });

TEST_F(KitTest, MalformedMessagesRaiseNothingAndEachLeavesOneErrorLine) {
  plugin::PluginSettings settings;
  settings.malformedMessages = true;
  Install(settings);
  std::vector<std::string> events;
  PinegroveSocialNetworksManager::TavroLoginSucceeded.Add(
      [&events](bool) { events.push_back("login"); });
  PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Add(
      [&events](const Authenticating&) { events.push_back("authenticated"); });
  PinegroveSocialNetworksManager& social = PinegroveSocialNetworksManager::Instance();
  LogCapture log;

  // Each sign-in sends a boolean and a record, so three of them bring every unreadable text the
  // stand-in has: empty, a word, a lone number, words for numbers, a very long text, broken
  // UTF-8.
  for (int i = 0; i < 3; ++i) {
    social.Login("NONE");
    driver.Step();
  }

  EXPECT_TRUE(events.empty());
  EXPECT_EQ(std::count(log.levels().begin(), log.levels().end(), engine::LogLevel::Error), 6);
  EXPECT_TRUE(
      log.Logged("UnityHelper.Unity_SocialNetworkingSignInCallBack: \"\" is not a boolean"));
  EXPECT_TRUE(log.Logged("authentication record: 1 field where 3 are needed"));
}

}  // namespace
}  // namespace integration::testing
