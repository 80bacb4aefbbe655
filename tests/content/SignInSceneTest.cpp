/*
 * Plays the sign-in that a guest meets when the daily allowance runs out, once with a sign-in that
 * succeeds and once with one that fails. The fixture prepares the clock, the saved allowance and
 * the plugin's player before the scene exists; a case may still change the settings, then calls
 * Start and taps the panels. Whatever the start-up depends on must therefore be set before Start.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/GameData/AntiAddic.h"
#include "game/SetStage.h"
#include "protection/AuthenticatedManager.h"
#include "protection/RealNameCertification.h"
#include "support/ReturningPlayerSceneTest.h"

namespace {

using AntiAddic = Scripts::Services::GameData::AntiAddic;
using Kind = plugin::PluginSettings::PlayerKind;

// The shipped scene on a phone-sized screen at 15:00 by the clock, played by an unverified guest
// with one second of today's allowance left, as the desktop plugin's guest settings describe the
// player; starting it lets that last second run out.
class SignInSceneTest : public ReturningPlayerSceneTest {
 protected:
  void SetUp() override {
    ReturningPlayerSceneTest::SetUp();
    SetLocalHour(15);
    AntiAddic::SetCheckAntiaddicDateTime(AntiAddic::Now());
    AntiAddic::SetCheckNextDay(true);
    AntiAddic::SetSaveAuthFaileTime(1.0f);
    // The player begins as an unverified guest; signInKind is what a successful sign-in turns them
    // into, hence the adult in the first case.
    settings.player.kind = Kind::Unverified;
    settings.player.age = 0;
    settings.player.guest = true;
    settings.player.signInKind = Kind::Adult;
  }
};

TEST_F(SignInSceneTest, AGuestOutOfTimeSignsInOnThePanelAndPlaysOnAsAnAdult) {
  Start();
  Game& game = *scene.game.Get();
  RealNameCertification& panels = *game.realNameCertification.Get();
  ASSERT_TRUE(panels.gameObject().activeSelf());
  ASSERT_TRUE(panels._loginPanel.Get()->activeSelf());
  // The tap goes to where Play is drawn, so it meets the panel on top; the same tap works further
  // down once the panel has gone.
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
  // Set after SetUp but before Start, so the scene starts with a sign-in that will be refused.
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
