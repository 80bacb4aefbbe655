#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/App.h"
#include "engine/platform/CheatResistantClock.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/RuntimePermissions.h"
#include "engine/ui/Button.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/GameData/AntiAddic.h"
#include "game/GameData/PrivacyPolicy.h"
#include "game/SetStage.h"
#include "protection/AuthenticatedManager.h"
#include "protection/RealNameCertification.h"
#include "services/social/PinegroveSocialNetworksManager.h"
#include "support/UiScreenPoint.h"

namespace {

using AntiAddic = Scripts::Services::GameData::AntiAddic;
using Kind = plugin::PluginSettings::PlayerKind;

// The shipped scene on a phone-sized screen, played by an unverified guest with one second of
// today's allowance left, as the desktop plugin's guest settings describe the player.
class SignInSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::JavaBridge::DeliverPosted();
    engine::Loop::Reset();
    Data::Clear();
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 15;
    local.tm_isdst = -1;
    const auto afternoon = std::chrono::system_clock::from_time_t(std::mktime(&local));
    engine::CheatResistantClock::SetClocks(
        [afternoon] { return afternoon; },
        [afternoon] {
          return std::chrono::steady_clock::time_point(
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  afternoon.time_since_epoch()));
        });
    // The consent was given and the permission granted on an earlier start, so the start-up
    // passes both dialogs and starts the flow itself.
    Scripts::Services::GameData::PrivacyPolicy::SetPrivacyPolicyPop(true);
    engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::Granted);
    AntiAddic::SetCheckAntiaddicDateTime(AntiAddic::Now());
    AntiAddic::SetCheckNextDay(true);
    AntiAddic::SetSaveAuthFaileTime(1.0f);
    settings.player.kind = Kind::Unverified;
    settings.player.age = 0;
    settings.player.guest = true;
    settings.player.signInKind = Kind::Adult;
  }
  void TearDown() override {
    engine::Input::SetSource(nullptr);
    plugin::DesktopPlugin::Uninstall();
    engine::Loop::Reset();
    engine::JavaBridge::DeliverPosted();
    PinegroveSocialNetworksManager::TavroLoginSucceeded.Clear();
    PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Clear();
    engine::CheatResistantClock::SetClocks({}, {});
    engine::App::ClearQuitRequest();
    engine::Log::SetEnabled(true);
    engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::NotRequested);
    Data::Clear();
  }

  void Start() {
    plugin::DesktopPlugin::Install(settings);
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
    driver.StepSeconds(3.0);  // the result arrives, the last second runs out
  }

  void Tap(const engine::Component& element) {
    script.Tap(engine::Time::frameCount() + 1, UiScreenCenter(element));
    driver.Step(3);
  }

  static engine::Button* ButtonNamed(const char* name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
      if (button->gameObject().name() == name) {
        return button;
      }
    }
    return nullptr;
  }

  plugin::PluginSettings settings;
  LoadedContent content;
  engine::HeadlessDriver driver;
  engine::ScriptedInput script;
  GameScene scene;
};

TEST_F(SignInSceneTest, AGuestOutOfTimeSignsInOnThePanelAndPlaysOnAsAnAdult) {
  Start();
  Game& game = *scene.game.Get();
  RealNameCertification& panels = *game.realNameCertification.Get();
  ASSERT_TRUE(panels.gameObject().activeSelf());
  ASSERT_TRUE(panels._loginPanel.Get()->activeSelf());
  Tap(*game.setStage.Get()->play.Get());
  EXPECT_EQ(game.stage, Stage::Set) << "the sign-in panel covers the shelf's Play";

  engine::Button* signIn = ButtonNamed("Sign in");
  ASSERT_NE(signIn, nullptr);
  Tap(*signIn);
  driver.StepSeconds(2.0);
  EXPECT_FALSE(panels.gameObject().activeSelf());
  EXPECT_FALSE(AuthenticatedManager::Instance.Get()->isOpen()) << "an adult has no limit";
  Tap(*game.setStage.Get()->play.Get());
  EXPECT_EQ(game.stage, Stage::Pencil);
}

TEST_F(SignInSceneTest, AGuestWhoseSignInFailsIsLeftWithTheNotice) {
  settings.player.signIn = false;
  Start();
  Game& game = *scene.game.Get();
  RealNameCertification& panels = *game.realNameCertification.Get();
  ASSERT_TRUE(panels._loginPanel.Get()->activeSelf());
  Tap(*ButtonNamed("Sign in"));
  EXPECT_TRUE(panels.gameObject().activeSelf());
  EXPECT_TRUE(panels._gotItPanel.Get()->activeSelf());
  EXPECT_FALSE(panels._loginPanel.Get()->activeSelf());
}

}  // namespace
