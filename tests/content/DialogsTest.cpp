/*
 * Drives the start-up dialogs, the quit question and the debug panel of the assembled game, mostly
 * by taps, and checks what the player sees and what leaves the game. The fixture swaps the global
 * hooks for permission prompts and program launches for its own, so a test reads the game's
 * requests from `pending`, `opened` and the fake plugin's call list. A permission request stays
 * open until the test calls the stored answer, which lets a test look at the state in between.
 * Tests that start behind the consent grant the permission first and then agree directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Key.h"
#include "engine/platform/App.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RuntimePermissions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Cheats.h"
#include "game/Game.h"
#include "game/QuitGame.h"
#include "game/Rate.h"
#include "protection/PrivacyPolicy.h"
#include "protection/RuntimePermissions.h"
#include "services/ServicesFixture.h"
#include "services/native/TavroLogger.h"
#include "support/HeadlessSceneTest.h"
#include "support/UiScreenPoint.h"

namespace {

// The shipped content assembled into a scene on a 540 × 960 screen, started headless on a fresh
// install with the phone-state permission never asked, driven by scripted taps. The system's
// question waits for the test, started programs are recorded, and the plugin records its calls
// and leaves the exit to the game.
class DialogsTest : public HeadlessSceneTest {
 protected:
  // The hooks are replaced before the scene is assembled, so that nothing the start-up asks for
  // reaches the real system. `game` can be read only after that, since it comes from the assembled
  // scene.
  void SetUp() override {
    HeadlessSceneTest::SetUp();
    engine::App::ClearQuitRequest();
    engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::NotRequested);
    previousPrompt_ = engine::RuntimePermissions::SetPrompt(
        [this](std::string_view, engine::RuntimePermissions::Answer answer) {
          pending = std::move(answer);
        });
    previousLauncher_ = engine::App::SetLauncher([this](const std::vector<std::string>& argv) {
      // Only the last argument is kept, which is the address to open; the program in front of it
      // may differ between systems.
      opened.push_back(argv.back());
      return true;
    });
    Assemble();
    driver.Step();
    game = scene.game.Get();
  }
  // Both hooks capture this fixture, so they must be put back before it is destroyed. The quit
  // request and the debug switch are global as well and would otherwise carry over into the next
  // test.
  void TearDown() override {
    HeadlessSceneTest::TearDown();
    engine::RuntimePermissions::SetPrompt(std::move(previousPrompt_));
    engine::App::SetLauncher(std::move(previousLauncher_));
    engine::App::ClearQuitRequest();
    TavroLogger::SetDebug(false);
  }

  // The screen point at the middle of the consent text's link with this address.
  glm::vec2 LinkPoint(engine::Text& text, std::string_view address) {
    text.FindLink({0.0f, 0.0f});  // lays out for this frame
    const engine::UiFrame frame = text.GetComponent<engine::RectTransform>()->frame();
    const engine::Canvas* canvas = engine::Canvas::RootOf(text.transform());
    for (const auto& link : text.layout().linkRects()) {
      const glm::vec4 p =
          frame.toCanvas * glm::vec4(frame.rect.min + link.rect.center(), 0.0f, 1.0f);
      const glm::vec2 point = glm::vec2(p.x, p.y) * canvas->scaleFactor();
      if (text.FindLink(point) == address) {
        return point;
      }
    }
    ADD_FAILURE() << "no link to " << address;
    return {};
  }

  services::testing::FakePlugin plugin{{{"Android_PermissionsAllow", {}},
                                        {"Android_ExitGame", false},
                                        {"Android_SocialNetworkingSignIn", {}}}};
  Game* game = nullptr;
  engine::RuntimePermissions::Answer pending;
  std::vector<std::string> opened;

 private:
  engine::RuntimePermissions::Prompt previousPrompt_;
  engine::App::Launcher previousLauncher_;
};

}  // namespace

TEST_F(DialogsTest, AFreshStartTakesThePlayerThroughTheConsentAndThePermissionByTaps) {
  PrivacyPolicy& consent = *game->privacyPolicy.Get();
  RuntimePermissions& permission = *game->runtimePermissions.Get();
  ASSERT_TRUE(consent.gameObject().activeSelf()) << "the consent covers the shelf";
  EXPECT_FALSE(permission.gameObject().activeSelf());
  EXPECT_FALSE(game->rate.Get()->gameObject().activeSelf());
  EXPECT_FALSE(game->quitGame.Get()->gameObject().activeSelf());
  EXPECT_FALSE(game->cheats.Get()->buttons.Get()->activeSelf());
  EXPECT_EQ(game->rate.Get()->levels, content.definitions.scene.rateLevels);

  Tap(Element("Privacy agree"));
  EXPECT_FALSE(consent.gameObject().activeSelf());
  EXPECT_EQ(engine::PreferenceStore::GetInt("PrivacyPolicyPop", 0), 1);
  ASSERT_TRUE(permission.gameObject().activeSelf()) << "the consent's completion asks next";

  Tap(Element("Permission continue"));
  EXPECT_FALSE(permission.gameObject().activeSelf());
  ASSERT_TRUE(pending) << "the system's question is up";
  // `pending` is emptied before the answer runs, so that a question raised from inside the answer
  // would be stored and not wiped afterwards.
  std::exchange(pending, {})(engine::PermissionAnswer::Allow);
  // The permission's answer reaches the plugin before the sign-in that follows it.
  ASSERT_FALSE(plugin.calls.empty());
  EXPECT_EQ(plugin.calls.front(), "Android_PermissionsAllow(True)");
  // Searching backwards from position 0 can match only at the start, so this compares the call's
  // name and leaves its arguments open.
  EXPECT_EQ(plugin.calls.back().rfind("Android_SocialNetworkingSignIn(", 0), 0u);
}

TEST_F(DialogsTest, TheConsentTextsLinksOpenOnlyThePublishersPages) {
  engine::Text& text = *game->privacyPolicy.Get()->_textMsg.Get();
  // The tap points come from the rectangles of laid-out text, which need a font's glyphs.
  if (!engine::UiSystem::font().hasFaces()) {
    GTEST_SKIP() << "no system font installed";
  }
  Tap(LinkPoint(text, PENCILS_SERVICE_AGREEMENT_URL));
  Tap(LinkPoint(text, PENCILS_PRIVACY_POLICY_URL));
  EXPECT_EQ(opened,
            (std::vector<std::string>{PENCILS_SERVICE_AGREEMENT_URL, PENCILS_PRIVACY_POLICY_URL}));
  // Beside the links, the text and the window open nothing and close nothing.
  Tap(Element("Privacy title"));
  Tap(UiScreenCenter(*Element("Privacy text").GetComponent<engine::RectTransform>()) +
      glm::vec2(0.0f, 60.0f));
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(game->privacyPolicy.Get()->gameObject().activeSelf());
  // Agreeing is what writes this key, so its absence shows that no tap counted as consent.
  EXPECT_FALSE(engine::PreferenceStore::HasKey("PrivacyPolicyPop"));
}

TEST_F(DialogsTest, EscapeOnTheShelfAsksToQuitWhenThePluginLeavesTheExitToTheGame) {
  // With the permission already granted, agreeing leads on to the shelf without the permission
  // dialog in between.
  engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::Granted);
  game->privacyPolicy.Get()->OnAgree();
  driver.StepSeconds(3.0);  // the set slides in and the shelf takes input
  // The key goes down in the next frame and up in the one after, so the two steps below play the
  // whole press.
  script.KeyDown(engine::Time::frameCount() + 1, engine::Key::Escape)
      .KeyUp(engine::Time::frameCount() + 2, engine::Key::Escape);
  driver.Step(2);
  EXPECT_EQ(plugin.calls.back(), "Android_ExitGame()");
  QuitGame& dialog = *game->quitGame.Get();
  ASSERT_TRUE(dialog.gameObject().activeSelf());
  Tap(Element("Quit cancel"));
  EXPECT_FALSE(dialog.gameObject().activeSelf());
  EXPECT_FALSE(engine::App::quitRequested());
}

TEST_F(DialogsTest, TenTapsOnTheBalanceOpenTheDebugPanelWhileTheSwitchIsOn) {
  engine::RuntimePermissions::SetState("READ_PHONE_STATE", engine::PermissionState::Granted);
  game->privacyPolicy.Get()->OnAgree();
  TavroLogger::SetDebug(true);
  engine::GameObject& trigger = Element("Cheats trigger");
  // Nine taps must leave the panel closed and the tenth opens it, which pins the count from both
  // sides.
  for (int tap = 0; tap < 9; ++tap) {
    Tap(trigger);
  }
  EXPECT_FALSE(game->cheats.Get()->buttons.Get()->activeSelf());
  Tap(trigger);
  EXPECT_TRUE(game->cheats.Get()->buttons.Get()->activeSelf());
}
