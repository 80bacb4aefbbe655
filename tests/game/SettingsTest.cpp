/*
 * Works a settings panel through its toggles, slider steps, reset and page links, and checks the
 * stored values, analytics events, click sound, camera and restart request that follow. The
 * fixture connects each control's change signal to the panel, so a switched toggle goes through
 * its listener to Settings and from there to Data and the event list. The zoom test calls
 * ChangeZoom directly instead of moving the slider. Stored values and events are shared by the
 * whole process, so each test starts by clearing them.
 */
#include "game/Settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crafting/Effect.h"
#include "crafting/EffectClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/Viewer.h"
#include "progression/Analytics.h"

using engine::AnalyticsSdk;

namespace {

// A hidden settings panel wired to its toggles and slider as the scene wires them, beside a
// controller, a camera rig and the effects with their click sound.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // These are static states: what an earlier test stored or reported would otherwise appear
    // among this test's values and events.
    engine::Loop::Reset();
    Data::Clear();
    AnalyticsSdk::Reset();
    Analytics::InitFlurry();

    auto& effects = engine::Scene::current().CreateGameObject("Effect");
    effect = &effects.AddComponent<Effect>();
    auto& click = engine::Scene::current().CreateGameObject("click");
    clickSound = &click.AddComponent<engine::AudioSource>();
    clickSound->clip = EffectClips::Get("click");
    effect->clickSound = clickSound;

    game = &engine::Scene::current().CreateGameObject("Game").AddComponent<Game>();
    auto& rig = engine::Scene::current().CreateGameObject("Camera");
    camera = &rig.AddComponent<engine::Camera>();
    rig.AddComponent<Viewer>().target = camera;

    auto& panel = engine::Scene::current().CreateGameObject("Settings");
    settings = &panel.AddComponent<Settings>();
    sound = &Control<engine::Toggle>("Sound");
    vibro = &Control<engine::Toggle>("Vibro");
    zoom = &Control<engine::Slider>("Zoom");
    // The range covers the steps 0 to 4, with the default step 2 in its middle.
    zoom->minValue = 0.0f;
    zoom->maxValue = 4.0f;
    game->settings = settings;
    settings->soundToggle = sound;
    settings->vibroToggle = vibro;
    settings->zoomSlider = zoom;
    // The listeners are connected before the panel is first shown. A control filled with a
    // notifying setter would therefore run them and leave an event, which the mirroring test would
    // notice.
    sound->onValueChanged.AddListener([this](bool on) { settings->ToggleSound(on); });
    vibro->onValueChanged.AddListener([this](bool on) { settings->ToggleVibro(on); });
    zoom->onValueChanged.AddListener([this](float value) { settings->ChangeZoom(value); });
    auto& confirm = engine::Scene::current().CreateGameObject("Reset panel");
    settings->resetPanel = &confirm;
    settings->Initialize();
    driver.Step();
  }
  void TearDown() override {
    // One test installs a launcher that holds a reference to its own local vector. Removing it
    // here keeps a later call from reaching that vector after its lifetime.
    engine::App::SetLauncher(nullptr);
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }

  // Puts the new control under the panel, so settings must already be assigned when this is
  // called; SetUp creates the panel first for that reason.
  template <class T>
  T& Control(const char* name) {
    auto& object = engine::Scene::current().CreateGameObject(name);
    object.transform().SetParent(&settings->transform(), false);
    return object.AddComponent<T>();
  }

  // Writes each event as name=value to make the order and content easy to compare. std::to_string
  // gives six decimals, so switching on reads "Settings:Sound=1.000000", and an event without a
  // value ends in "=-".
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& event : AnalyticsSdk::events()) {
      names.push_back(event.name + "=" + (event.value ? std::to_string(*event.value) : "-"));
    }
    return names;
  }

  engine::HeadlessDriver driver;
  Effect* effect = nullptr;
  engine::AudioSource* clickSound = nullptr;
  Game* game = nullptr;
  engine::Camera* camera = nullptr;
  Settings* settings = nullptr;
  engine::Toggle* sound = nullptr;
  engine::Toggle* vibro = nullptr;
  engine::Slider* zoom = nullptr;
};

}  // namespace

TEST_F(SettingsTest, ShowingThePanelMirrorsTheStoredValuesWithoutFiring) {
  Data::SetSound(false);
  Data::SetVibro(true);
  Data::SetZoom(3);
  // The values are stored while the panel is still hidden, so activation is what has to bring them
  // into the controls.
  settings->gameObject().SetActive(true);
  EXPECT_FALSE(sound->isOn());
  EXPECT_TRUE(vibro->isOn());
  EXPECT_FLOAT_EQ(zoom->value(), 3.0f);
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(clickSound->isPlaying());
}

TEST_F(SettingsTest, SwitchingSoundOffIsSilentAndSwitchingItOnClicks) {
  settings->gameObject().SetActive(true);
  sound->SetIsOn(false);
  EXPECT_FALSE(Data::sound());
  // The silence must be checked before the sound is switched on again, because a source that has
  // started playing would hide whether the first change had clicked.
  EXPECT_FALSE(clickSound->isPlaying());
  sound->SetIsOn(true);
  EXPECT_TRUE(Data::sound());
  EXPECT_TRUE(clickSound->isPlaying());
  vibro->SetIsOn(false);
  EXPECT_FALSE(Data::vibro());
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Settings:Sound=0.000000", "Settings:Sound=1.000000",
                                      "Settings:Vibro=0.000000"}));
}

TEST_F(SettingsTest, TheZoomActsOnlyWhenTheRoundedStepChanges) {
  struct Case {
    float value;
    int step;  // stored afterwards
    bool event;
  };
  // From the default step 2; halves round to even.
  const Case cases[] = {{2.4f, 2, false}, {2.5f, 2, false}, {1.5f, 2, false},
                        {2.6f, 3, true},  {3.4f, 3, false}, {0.2f, 0, true}};
  std::size_t events = 0;
  // The cases share the stored step, so their order matters: 2.6 moves it from 2 to 3, 3.4 then
  // rounds to the same 3 and reports nothing, and 0.2 moves it to 0. Two events are left at the
  // end.
  for (const Case& c : cases) {
    settings->ChangeZoom(c.value);
    EXPECT_EQ(Data::zoom(), c.step) << c.value;
    events += c.event ? 1 : 0;
    EXPECT_EQ(AnalyticsSdk::events().size(), events) << c.value;
  }
  // The event carries the rounded step 0, not the 0.2 passed in.
  EXPECT_EQ(Events().back(), "Settings:Zoom=0.000000");
  // The rig reaches its new aim over time, so the field of view is read only after a second. Step
  // 0 lies two below the default and widens the view by 20° over 60°.
  driver.StepSeconds(1.0);
  EXPECT_NEAR(camera->fieldOfView, 60.0f + 20.0f, 1e-3f) << "the rig re-aims with the new zoom";
}

TEST_F(SettingsTest, ConfirmingTheResetHidesThePanelsAndRestartsTheGame) {
  settings->gameObject().SetActive(true);
  settings->ResetProgress();
  EXPECT_FALSE(settings->resetPanel.Get()->activeSelf());
  EXPECT_FALSE(settings->gameObject().activeSelf());
  // No frame is stepped after the reset, so this sees the restart while it is still scheduled.
  EXPECT_TRUE(game->IsInvoking("Restart"));
  EXPECT_EQ(Events(), std::vector<std::string>{"ResetProgress=-"});
}

TEST_F(SettingsTest, TheTwoPagesOpenTheBuildsAddresses) {
  std::vector<std::string> opened;
  // Stands in for the system's launcher: it records the last argument, which is the address, and
  // reports success without opening anything.
  engine::App::SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  settings->OnPrivacyPolicy();
  settings->OnServiceAgreement();
  EXPECT_EQ(opened,
            (std::vector<std::string>{PENCILS_PRIVACY_POLICY_URL, PENCILS_SERVICE_AGREEMENT_URL}));
}
