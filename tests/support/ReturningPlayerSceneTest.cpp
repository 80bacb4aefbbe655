/*
 * Puts a test in the state of a player who has already consented, and undoes that state
 * afterwards. SetUp records the consent and the permission; a test then fills `settings`, may pin
 * the hour, and calls Start, which runs the scene. Permission, clocks, events and plugin are
 * reached through static calls and outlive the fixture, so TearDown resets them one by one.
 */
#include "support/ReturningPlayerSceneTest.h"

#include <chrono>
#include <ctime>

#include "desktop/DesktopPlugin.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/CheatResistantClock.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/RuntimePermissions.h"
#include "game/Data.h"
#include "game/GameData/PrivacyPolicy.h"
#include "services/social/PinegroveSocialNetworksManager.h"

void ReturningPlayerSceneTest::SetUp() {
  // Messages a previous test left posted would arrive in this one.
  engine::JavaBridge::DeliverPosted();
  HeadlessSceneTest::SetUp();
  Scripts::Services::GameData::PrivacyPolicy::SetPrivacyPolicyPop(true);
  engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::Granted);
}

void ReturningPlayerSceneTest::TearDown() {
  engine::Input::SetSource(nullptr);
  plugin::DesktopPlugin::Uninstall();
  HeadlessSceneTest::TearDown();
  // Drained ahead of the resets below, so that what these messages change or raise is still
  // cleared.
  engine::JavaBridge::DeliverPosted();
  PinegroveSocialNetworksManager::TavroLoginSucceeded.Clear();
  PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Clear();
  engine::CheatResistantClock::SetClocks({}, {});
  engine::App::ClearQuitRequest();
  engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::NotRequested);
  Data::Clear();
}

void ReturningPlayerSceneTest::SetLocalHour(int hour) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 14;
  local.tm_hour = hour;
  // A negative value lets mktime work out whether daylight saving applies.
  local.tm_isdst = -1;
  const auto then = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // Both clocks return one fixed instant and stand still however long the scene is stepped.
  engine::CheatResistantClock::SetClocks(
      [then] { return then; },
      [then] {
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                then.time_since_epoch()));
      });
}

void ReturningPlayerSceneTest::Start() {
  plugin::DesktopPlugin::Install(settings);
  Assemble();
  driver.StepSeconds(3.0);
}
