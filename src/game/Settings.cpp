/*
 * Connects the controls of the settings panel to the stored options. OnEnable copies the stored
 * values into the controls, and each change handler goes the other way: it compares with the
 * stored value, returns if nothing changed, and otherwise stores the value and clicks. Sound,
 * vibro and zoom changes are also sent to Analytics, while the accessibility switches are not.
 * ResetProgress passes the actual reset on to Game.
 */
#include "game/Settings.h"

#include "crafting/Effect.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/App.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Accessibility.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/Viewer.h"
#include "progression/Analytics.h"

namespace {

void Click() {
  if (Effect* feedback = BasicBehaviour::effect.Get()) {
    feedback->Click();
  }
}

}  // namespace

void Settings::Initialize() {
  gameObject().SetActive(false);
}

void Settings::OnEnable() {
  if (engine::Toggle* toggle = soundToggle.Get()) {
    toggle->SetIsOnWithoutNotify(Data::sound());
  }
  if (engine::Toggle* toggle = vibroToggle.Get()) {
    toggle->SetIsOnWithoutNotify(Data::vibro());
  }
  if (engine::Slider* slider = zoomSlider.Get()) {
    slider->SetValueWithoutNotify(static_cast<float>(Data::zoom()));
  }
  // Pairs each accessibility toggle with its stored value so that one loop can fill them all; a
  // toggle that is not linked is skipped.
  const std::pair<engine::Ref<engine::Toggle>, bool> options[] = {
      {largeTextToggle, Accessibility::largeText()},
      {safeBandToggle, Accessibility::safeBand()},
      {reducedMotionToggle, Accessibility::reducedMotion()},
  };
  for (const auto& [option, on] : options) {
    if (engine::Toggle* toggle = option.Get()) {
      toggle->SetIsOnWithoutNotify(on);
    }
  }
}

void Settings::ToggleSound(bool sound) {
  if (sound == Data::sound()) {
    return;
  }
  Analytics::Event("Settings:Sound", sound ? 1.0f : 0.0f);
  Data::SetSound(sound);
  // After the change, so the click is heard only when the sound has just been switched on.
  Click();
}

void Settings::ToggleVibro(bool vibro) {
  if (vibro == Data::vibro()) {
    return;
  }
  Analytics::Event("Settings:Vibro", vibro ? 1.0f : 0.0f);
  Data::SetVibro(vibro);
  Click();
}

void Settings::ToggleLargeText(bool on) {
  if (on == Accessibility::largeText()) {
    return;
  }
  Accessibility::SetLargeText(on);
  Click();
}

void Settings::ToggleSafeBand(bool on) {
  if (on == Accessibility::safeBand()) {
    return;
  }
  Accessibility::SetSafeBand(on);
  Click();
}

void Settings::ToggleReducedMotion(bool on) {
  if (on == Accessibility::reducedMotion()) {
    return;
  }
  Accessibility::SetReducedMotion(on);
  Click();
}

void Settings::ChangeZoom(float value) {
  // A slider may report many values within one step: 1.6 and 2.4 both round to 2, so the second
  // returns below and the click, the event and the zoom update happen once.
  const int step = engine::RoundToInt(value);
  if (step == Data::zoom()) {
    return;
  }
  Click();
  Analytics::Event("Settings:Zoom", static_cast<float>(step));
  // Must precede UpdateZoom, which is given no value and so depends on what is stored.
  Data::SetZoom(step);
  if (Viewer* rig = viewer()) {
    rig->UpdateZoom();
  }
}

void Settings::ResetProgress() {
  Click();
  if (engine::GameObject* panel = resetPanel.Get()) {
    panel->SetActive(false);
  }
  if (Game* controller = game()) {
    controller->SettingsHide();
    controller->ResetProgress();
  }
  // The reset cleared the accessibility options with the rest of the record.
  Accessibility::ApplyToUi();
  Analytics::Event("ResetProgress");
}

void Settings::OnPrivacyPolicy() {
  engine::App::OpenURL(PENCILS_PRIVACY_POLICY_URL);
}

void Settings::OnServiceAgreement() {
  engine::App::OpenURL(PENCILS_SERVICE_AGREEMENT_URL);
}
