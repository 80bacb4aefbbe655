/*
 * Builds the shipped content into a scene, starts it headless and checks that its objects are
 * linked and answer as the game expects. Each case gets its own content, scene and driver from the
 * fixture, whose first step runs the start-up, so a case begins with the shelf already on screen.
 * From there the cases call stage methods or button handlers directly instead of tapping, and step
 * the driver where a slide-in has to finish first. The loop, the saved data, the plugin and the
 * quit request outlive a single case, so they are reset around it.
 */
#include "content/SceneAssembler.h"

#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "content/ContentLoader.h"
#include "crafting/CutStage.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/SetStage.h"
#include "game/Settings.h"
#include "game/Viewer.h"
#include "progression/PencilStage.h"
#include "protection/AuthenticatedManager.h"
#include "protection/RealNameCertification.h"

namespace {

// The shipped content assembled into a scene and started headless.
class SceneAssemblerTest : public testing::Test {
 protected:
  // The order matters: the loop and the saved data are reset before anything is built, and the
  // plugin is in place before the first step, because the start-up signs in through it.
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    // The templates live in the scene, so each case loads its own.
    // The start-up signs the player in through the publisher's plugin: an adult, by default.
    plugin::DesktopPlugin::Install({});
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
    driver.Step();
  }
  void TearDown() override {
    plugin::DesktopPlugin::Uninstall();
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }

  // Members are destroyed in reverse order, so the scene's links go first and the content it was
  // built from goes last.
  LoadedContent content;
  engine::HeadlessDriver driver;
  GameScene scene;
};

}  // namespace

TEST_F(SceneAssemblerTest, TheControllerStartsOnTheShelfWithEveryLinkFilled) {
  Game& game = *scene.game.Get();
  EXPECT_EQ(game.stage, Stage::Set);
  EXPECT_EQ(game.sets1.size(), content.templates.sets.size());
  ASSERT_TRUE(game.moneyText && game.addMoneyText && game.fpsText && game.misteryIcon);
  // The saved data was cleared in SetUp, so this is the money a fresh player starts with.
  EXPECT_EQ(game.moneyText.Get()->text, "$1000");
  EXPECT_FALSE(game.addMoneyText.Get()->gameObject().activeSelf());
  ASSERT_TRUE(game.setStage && game.pencilStage && game.cutStage && game.finishStage);
  EXPECT_TRUE(game.spiralPrefab) << "the lathe throws copies of the shaving template";
  EXPECT_TRUE(game.setStage.Get()->gameObject().activeSelf()) << "the shelf is on screen";
  const SetStage& shelf = *game.setStage.Get();
  EXPECT_TRUE(shelf.setText && shelf.title && shelf.play && shelf.qualityBar && shelf.setsPorgress);
  EXPECT_FALSE(shelf.unlockMistery.Get()->activeSelf());
  ASSERT_NE(BasicBehaviour::viewer(), nullptr);
  EXPECT_EQ(BasicBehaviour::viewer()->target, scene.camera);
}

TEST_F(SceneAssemblerTest, TheSettingsButtonOpensThePanelAndItsControlsReachTheirHandlers) {
  Game& game = *scene.game.Get();
  Settings& settings = *game.settings.Get();
  EXPECT_FALSE(settings.gameObject().activeSelf()) << "hidden by its Initialize";
  // The panel opens only once the shelf has arrived and takes input.
  for (int frame = 0; frame < 180; ++frame) {
    driver.Step();
  }
  game.SettingsShow();
  ASSERT_TRUE(settings.gameObject().activeSelf());
  EXPECT_FALSE(game.GetActive());

  settings.vibroToggle.Get()->SetIsOn(false);
  EXPECT_FALSE(Data::vibro());
  // The slider works in floats while the setting is stored as a whole number, so 4.0 has to arrive
  // as 4.
  settings.zoomSlider.Get()->SetValue(4.0f);
  EXPECT_EQ(Data::zoom(), 4);
  EXPECT_FALSE(settings.resetPanel.Get()->activeSelf());

  game.SettingsHide();
  EXPECT_FALSE(settings.gameObject().activeSelf());
  EXPECT_TRUE(game.GetActive());
}

TEST_F(SceneAssemblerTest, ARoundGoesFromTheShelfThroughTheCarouselToTheLathe) {
  Game& game = *scene.game.Get();
  driver.StepSeconds(3.0);  // the set slides in and loads its pencils
  // The stage value changes within this call, so it is checked at once; the screens change over
  // the following seconds, which is why their checks wait for the driver.
  game.setStage.Get()->Play();
  EXPECT_EQ(game.stage, Stage::Pencil);
  ASSERT_TRUE(BasicBehaviour::pencil) << "the shelf handed over its pencil";
  driver.StepSeconds(3.0);
  EXPECT_TRUE(game.pencilStage.Get()->gameObject().activeInHierarchy());
  game.pencilStage.Get()->Select();
  driver.StepSeconds(3.0);
  EXPECT_EQ(game.stage, Stage::Cut);
  EXPECT_TRUE(game.cutStage.Get()->gameObject().activeInHierarchy());
  EXPECT_FALSE(game.setStage.Get()->gameObject().activeInHierarchy());
  EXPECT_TRUE(game.cutStage.Get()->cutter) << "the first cutter has come in";
}

TEST_F(SceneAssemblerTest, TheRealNamePanelsCoverTheScreenAndTheirButtonsAnswerTheFlow) {
  Game& game = *scene.game.Get();
  AuthenticatedManager* flow = AuthenticatedManager::Instance.Get();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->game.Get(), &game);
  RealNameCertification& panels = *game.realNameCertification.Get();
  ASSERT_TRUE(panels._loginPanel && panels._gotItPanel);
  EXPECT_FALSE(panels.gameObject().activeSelf()) << "hidden by its Initialize";
  // Runs the click handler of the first button with that name, without a pointer, so neither
  // covering panels nor the button's position play a part. It returns false when no button has the
  // name, which tells a missing button from a handler that did nothing.
  const auto press = [](const char* name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
      if (button->gameObject().name() == name) {
        button->onClick.Invoke();
        return true;
      }
    }
    return false;
  };

  panels.ShowLoginPanel();
  EXPECT_FALSE(panels._gotItPanel.Get()->activeSelf());
  ASSERT_TRUE(press("Sign in"));
  EXPECT_FALSE(panels.gameObject().activeSelf()) << "signing in puts the panels away";

  panels.ShowGotItPanel();
  // The request is global state: cleared before the press, so that a true reading can come from
  // this button alone, and again afterwards, so that later cases don't inherit it.
  engine::App::ClearQuitRequest();
  ASSERT_TRUE(press("Rest quit"));
  EXPECT_TRUE(engine::App::quitRequested());
  engine::App::ClearQuitRequest();
}
