#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include "desktop/DesktopPlugin.h"
#include "desktop/PluginSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/CheatResistantClock.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Game.h"
#include "game/GameData/AntiAddic.h"
#include "integration/KitFixture.h"
#include "protection/AuthenticatedManager.h"
#include "protection/RealNameCertification.h"
#include "services/social/PinegroveSocialNetworksManager.h"

namespace protection::testing {

using Kind = plugin::PluginSettings::PlayerKind;
using AntiAddic = Scripts::Services::GameData::AntiAddic;

// The anti-addiction flow against the desktop plugin, in a data folder of its own per test, with
// the cheat-resistant clock at a local time the test sets.
// The scene holds a controller whose only link is the real-name holder with its two panels, and
// the manager. A restart ends the scene and the clock's session and starts both again, keeping
// the data folder, the plugin and the time of day.
class AntiAddictionTest : public integration::testing::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("pencils-protection-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::Files::SetDataFolder(folder_);
    engine::PreferenceStore::Open(folder_ / engine::PreferenceStore::kFileName);
    engine::CheatResistantClock::SetClocks([this] { return Wall(); },
                                           [this] { return Monotonic(); });
    engine::App::ClearQuitRequest();
    SetLocalTime(2026, 3, 14, 12, 0);
  }
  void TearDown() override {
    KitTest::TearDown();
    engine::CheatResistantClock::SetClocks({}, {});
    engine::PreferenceStore::Close();
    engine::Files::SetDataFolder({});
    engine::App::ClearQuitRequest();
    std::filesystem::remove_all(folder_);
  }

  // The clock reads this local time from now on. It only ever moves forward in a test, as the
  // cheat-resistant clock would have it.
  void SetLocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = static_cast<int>(month) - 1;
    local.tm_mday = static_cast<int>(day);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    wallAnchor_ = std::chrono::system_clock::from_time_t(std::mktime(&local));
  }

  // Starts the game with the player the plugin's settings describe: the scene, then the flow,
  // whose silent sign-in brings the authentication result in the next frame.
  void Start(Kind kind, int age = -1, bool signIn = true) {
    plugin::PluginSettings::Player player;
    player.kind = kind;
    player.age = age >= 0 ? age : plugin::PluginSettings::DefaultAge(kind);
    player.signIn = signIn;
    Start(std::move(player));
  }
  void Start(plugin::PluginSettings::Player player) {
    settings_ = {};
    settings_.player = std::move(player);
    Install(settings_);
    BuildScene();
    // The controller starts its panels in the first frame; the flow follows, as the consent chain
    // would have it.
    driver.Step();
    manager->Initialize();
  }

  // Quits and starts again later at the same moment: the scene, the kit's singletons and the
  // clock's session are gone; the store and the plugin's player stay.
  void Restart() {
    plugin::DesktopPlugin::Uninstall();
    engine::Loop::Reset();
    PinegroveSocialNetworksManager::TavroLoginSucceeded.Clear();
    PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Clear();
    engine::CheatResistantClock::Reset();
    engine::PreferenceStore::Close();
    engine::PreferenceStore::Open(folder_ / engine::PreferenceStore::kFileName);
    Install(settings_);
    BuildScene();
    driver.Step();
    manager->Initialize();
  }

  // The flow already started today and left this much of the day's allowance.
  static void PlayedToday(float remaining) {
    AntiAddic::SetCheckAntiaddicDateTime(AntiAddic::Now());
    AntiAddic::SetCheckNextDay(true);
    AntiAddic::SetSaveAuthFaileTime(remaining);
  }

  bool NoticeShown() const { return holder->gameObject().activeSelf() && gotItPanel->activeSelf(); }
  bool SignInShown() const { return holder->gameObject().activeSelf() && loginPanel->activeSelf(); }

  AuthenticatedManager* manager = nullptr;
  RealNameCertification* holder = nullptr;
  engine::GameObject* loginPanel = nullptr;
  engine::GameObject* gotItPanel = nullptr;

 private:
  void BuildScene() {
    engine::Scene& scene = engine::Scene::current();
    Game& game = scene.CreateGameObject("Game").AddComponent<Game>();
    // The controller switches the log off when it wakes; the tests read it.
    engine::Log::SetEnabled(true);
    engine::GameObject& panels = scene.CreateGameObject("Real name");
    holder = &panels.AddComponent<RealNameCertification>();
    loginPanel = &scene.CreateGameObject("Sign-in request");
    loginPanel->transform().SetParent(&panels.transform());
    gotItPanel = &scene.CreateGameObject("Rest notice");
    gotItPanel->transform().SetParent(&panels.transform());
    holder->_loginPanel = loginPanel;
    holder->_gotItPanel = gotItPanel;
    holder->Initialize();
    game.realNameCertification = *holder;
    manager = &scene.CreateGameObject("AuthenticatedManager").AddComponent<AuthenticatedManager>();
    manager->game = game;
  }

  // The clock stands still between the test's moves, so that a moment such as exactly 8:00 holds
  // however many frames run.
  std::chrono::system_clock::time_point Wall() const { return wallAnchor_; }
  std::chrono::steady_clock::time_point Monotonic() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            wallAnchor_.time_since_epoch()));
  }

  std::filesystem::path folder_;
  plugin::PluginSettings settings_;
  std::chrono::system_clock::time_point wallAnchor_;
};

}  // namespace protection::testing
