/*
 * Drives the quit dialog against a fake plugin whose Android_ExitGame answer decides whether the
 * dialog appears. The fixture builds and initializes a dialog in the current scene; the tests then
 * call Show and answer with Quit or NotGame. The outcome is read from the dialog's active flag and
 * from the application's quit request, which outlives a test and so is cleared before and after
 * each one.
 */
#include "game/QuitGame.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "services/ServicesFixture.h"

namespace {

class QuitGameTest : public services::testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::App::ClearQuitRequest();
    dialog = &engine::Scene::current().CreateGameObject("Quit dialog").AddComponent<QuitGame>();
    dialog->Initialize();
  }
  void TearDown() override {
    engine::App::ClearQuitRequest();
    ServicesTest::TearDown();
  }
  bool shown() const { return dialog->gameObject().activeSelf(); }

  QuitGame* dialog = nullptr;
};

TEST_F(QuitGameTest, ThePluginIsAskedFirstAndTheDialogShowsOnlyWhenItLeavesTheExitToTheGame) {
  for (const bool pluginLeaves : {false, true}) {
    services::testing::FakePlugin plugin{{{"Android_ExitGame", pluginLeaves}}};
    // With a false answer the first pass ends with the dialog shown, so it is initialized again
    // before the pass that expects it hidden.
    dialog->Initialize();
    dialog->Show();
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_ExitGame()"});
    EXPECT_EQ(shown(), !pluginLeaves) << pluginLeaves;
    EXPECT_FALSE(engine::App::quitRequested()) << "the game itself quits only on confirmation";
  }
}

TEST_F(QuitGameTest, ConfirmingQuitsAndCancellingOnlyHides) {
  services::testing::FakePlugin plugin{{{"Android_ExitGame", false}}};
  dialog->Show();
  dialog->NotGame();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(engine::App::quitRequested());

  dialog->Show();
  dialog->Quit();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(engine::App::quitRequested());
}

}  // namespace
