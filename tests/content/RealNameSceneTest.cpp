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
#include "game/GameData/PrivacyPolicy.h"
#include "game/SetStage.h"
#include "protection/RealNameCertification.h"
#include "services/social/PinegroveSocialNetworksManager.h"
#include "support/UiScreenPoint.h"

namespace {

// The shipped scene on a phone-sized screen, played by a minor of 15 at 23:00 by the clock.
class RealNameSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::JavaBridge::DeliverPosted();
    engine::Loop::Reset();
    Data::Clear();
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 23;
    local.tm_isdst = -1;
    const auto lateEvening = std::chrono::system_clock::from_time_t(std::mktime(&local));
    engine::CheatResistantClock::SetClocks(
        [lateEvening] { return lateEvening; },
        [lateEvening] {
          return std::chrono::steady_clock::time_point(
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  lateEvening.time_since_epoch()));
        });
    // The consent was given and the permission granted on an earlier start, so only the notice
    // covers the shelf and the start-up starts the flow itself.
    Scripts::Services::GameData::PrivacyPolicy::SetPrivacyPolicyPop(true);
    engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::Granted);
    plugin::PluginSettings settings;
    settings.player.kind = plugin::PluginSettings::PlayerKind::Minor;
    settings.player.age = 15;
    plugin::DesktopPlugin::Install(settings);
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
    driver.StepSeconds(3.0);  // the result arrives; the set slides in and loads its pencils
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

  void Tap(const engine::Component& element) {
    script.Tap(engine::Time::frameCount() + 1, UiScreenCenter(element));
    driver.Step(3);
  }

  LoadedContent content;
  engine::HeadlessDriver driver;
  engine::ScriptedInput script;
  GameScene scene;
};

engine::Button* ButtonNamed(const char* name) {
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
    if (button->gameObject().name() == name) {
      return button;
    }
  }
  return nullptr;
}

}  // namespace

TEST_F(RealNameSceneTest, AMinorOutsideTheHoursCannotGetPastTheNotice) {
  Game& game = *scene.game.Get();
  RealNameCertification& panels = *game.realNameCertification.Get();
  ASSERT_TRUE(panels.gameObject().activeSelf());
  EXPECT_TRUE(panels._gotItPanel.Get()->activeSelf());

  Tap(*game.setStage.Get()->play.Get());
  EXPECT_EQ(game.stage, Stage::Set) << "the notice covers the shelf's Play";
  EXPECT_TRUE(panels.gameObject().activeSelf());

  engine::Button* quit = ButtonNamed("Rest quit");
  ASSERT_NE(quit, nullptr);
  Tap(*quit);
  EXPECT_TRUE(engine::App::quitRequested());
}
