/*
 * Follows the accessibility options from their setters to the preference store, the UI system, the
 * viewer's camera moves and the settings panel. Options and UI flags are reached through static
 * calls and outlive a single test, so the fixture clears them around each one. The panel test
 * covers both directions: options shown by toggles, and toggles changing options.
 */
#include "game/Accessibility.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/Data.h"
#include "game/Settings.h"
#include "game/Viewer.h"

namespace {

class AccessibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
  }
  // The order matters: ApplyToUi copies the current options into UiSystem, so the data must be
  // cleared first for the defaults to be what it copies. Swapped, a test that turned on large text
  // would hand its scale on.
  void TearDown() override {
    Data::Clear();
    Accessibility::ApplyToUi();
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }
  engine::HeadlessDriver driver;
};

TEST_F(AccessibilityTest, DefaultsChangeNothing) {
  EXPECT_FALSE(Accessibility::largeText());
  EXPECT_FALSE(Accessibility::safeBand());
  EXPECT_FALSE(Accessibility::reducedMotion());
  EXPECT_FLOAT_EQ(Accessibility::MotionTime(0.25f), 0.25f);
  EXPECT_EQ(Accessibility::Punch(glm::vec3(0.5f)), glm::vec3(0.5f));
  // Both values are moved away from their defaults first, so the checks below pass only if
  // ApplyToUi really writes 1 and false back.
  engine::UiSystem::SetTextScale(3.0f);
  engine::UiSystem::SetReducedMotion(true);
  Accessibility::ApplyToUi();
  EXPECT_FLOAT_EQ(engine::UiSystem::textScale(), 1.0f);
  EXPECT_FALSE(engine::UiSystem::reducedMotion());
}

TEST_F(AccessibilityTest, EachOptionKeepsItsOwnKeyAndTakesEffect) {
  Accessibility::SetLargeText(true);
  EXPECT_FLOAT_EQ(engine::UiSystem::textScale(), Accessibility::kLargeText);
  Accessibility::SetReducedMotion(true);
  EXPECT_FLOAT_EQ(Accessibility::MotionTime(1.0f), Accessibility::kReducedTime);
  // Reduced motion cuts a punch to a third: 0.6 becomes 0.2.
  EXPECT_NEAR(Accessibility::Punch(glm::vec3(0.6f)).x, 0.2f, 1e-6f);
  EXPECT_TRUE(engine::UiSystem::reducedMotion());  // pressed buttons keep their size
  EXPECT_EQ(engine::PreferenceStore::GetInt("0.1LargeText", 0), 1);
  EXPECT_EQ(engine::PreferenceStore::GetInt("0.1ReducedMotion", 0), 1);
  // The fallback of -1 tells a key that was never written from one stored as 0, so setting two
  // options must not write the third.
  EXPECT_EQ(engine::PreferenceStore::GetInt("0.1SafeBand", -1), -1);
  EXPECT_TRUE(Data::sound());  // the switches beside them are untouched
}

// The camera still reaches the stage's framing, only sooner.
TEST_F(AccessibilityTest, ReducedMotionShortensCameraMovesToTheSameEnd) {
  auto& rig = engine::Scene::current().CreateGameObject("Camera");
  Viewer& viewer = rig.AddComponent<Viewer>();
  viewer.target = rig.AddComponent<engine::Camera>();
  // This is where Pencil mode takes the camera, so a finished move ends at a height of 10.
  viewer.positions[1] = {0.0f, 10.0f, 0.0f};
  driver.Step();
  // Puts the camera back at the origin, starts the same move and returns the height reached after
  // the given time, so both runs cover the same distance.
  const auto positionAfter = [&](float seconds) {
    rig.transform().SetPosition(glm::vec3(0.0f));
    viewer.SetMode(ViewerMode::Pencil);
    driver.StepSeconds(seconds);
    return rig.transform().position().y;
  };
  // Reduced first: its move is over before the next starts.
  Accessibility::SetReducedMotion(true);
  const float reduced = positionAfter(0.45f);
  Accessibility::SetReducedMotion(false);
  const float normal = positionAfter(0.45f);
  // After 0.45 seconds the normal move is still short of its end, while the reduced one has
  // already arrived at exactly 10.
  EXPECT_LT(normal, 9.9f);
  EXPECT_FLOAT_EQ(reduced, 10.0f);
}

TEST_F(AccessibilityTest, TheSettingsPanelMirrorsAndStoresTheOptions) {
  auto& panel = engine::Scene::current().CreateGameObject("Settings");
  Settings& settings = panel.AddComponent<Settings>();
  const auto control = [&](const char* name) {
    auto& object = engine::Scene::current().CreateGameObject(name);
    object.transform().SetParent(&panel.transform(), false);
    return &object.AddComponent<engine::Toggle>();
  };
  engine::Toggle* large = control("Larger text");
  engine::Toggle* band = control("Colour-blind band");
  engine::Toggle* motion = control("Reduced motion");
  settings.largeTextToggle = large;
  settings.safeBandToggle = band;
  settings.reducedMotionToggle = motion;
  // The listeners are connected by hand. Without them SetIsOn below would flip the toggles and
  // leave the options as they were.
  large->onValueChanged.AddListener([&](bool on) { settings.ToggleLargeText(on); });
  band->onValueChanged.AddListener([&](bool on) { settings.ToggleSafeBand(on); });
  motion->onValueChanged.AddListener([&](bool on) { settings.ToggleReducedMotion(on); });
  settings.Initialize();
  driver.Step();

  // The option is changed without touching a toggle, so the panel has to bring its toggles up to
  // date by itself when it is shown.
  Accessibility::SetSafeBand(true);
  panel.SetActive(true);
  EXPECT_FALSE(large->isOn());
  EXPECT_TRUE(band->isOn());
  EXPECT_FALSE(motion->isOn());
  // Now the other way round: the toggles drive the options. Reduced motion is left alone and must
  // stay off, which would expose listeners wired to the wrong option.
  large->SetIsOn(true);
  band->SetIsOn(false);
  EXPECT_TRUE(Accessibility::largeText());
  EXPECT_FALSE(Accessibility::safeBand());
  EXPECT_FALSE(Accessibility::reducedMotion());
}

}  // namespace
