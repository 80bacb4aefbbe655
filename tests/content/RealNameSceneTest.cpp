#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "protection/RealNameCertification.h"
#include "support/ReturningPlayerSceneTest.h"

namespace {

// The shipped scene on a phone-sized screen, played by a minor of 15 at 23:00 by the clock: only
// the notice covers the shelf.
class RealNameSceneTest : public ReturningPlayerSceneTest {
 protected:
  void SetUp() override {
    ReturningPlayerSceneTest::SetUp();
    SetLocalHour(23);
    settings.player.kind = plugin::PluginSettings::PlayerKind::Minor;
    settings.player.age = 15;
    Start();  // the result arrives; the set slides in and loads its pencils
  }
};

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
