#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

namespace engine {
class GameObject;
class Slider;
class Toggle;
}  // namespace engine

// The settings panel: sound and haptics switches, the accessibility switches (Accessibility), the
// zoom slider, the progress reset behind its confirmation panel and the publisher's two web pages.
class Settings : public engine::Cloneable<Settings, BasicBehaviour> {
 public:
  // Hides the panel; Game::SettingsShow and SettingsHide open and close it. Virtual so that the
  // controller's tests can record the start-up order.
  virtual void Initialize();

  // Change handlers of the toggles and the slider. Each acts only on a real change of the stored
  // value, so mirroring the stored values into the controls is silent.
  void ToggleSound(bool sound);
  void ToggleVibro(bool vibro);
  void ToggleLargeText(bool on);
  void ToggleSafeBand(bool on);
  void ToggleReducedMotion(bool on);
  // Rounded to the nearest whole step first.
  void ChangeZoom(float value);
  // The confirmation panel's confirm button.
  void ResetProgress();
  void OnPrivacyPolicy();
  void OnServiceAgreement();

  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> vibroToggle;
  engine::Ref<engine::Toggle> largeTextToggle;
  engine::Ref<engine::Toggle> safeBandToggle;
  engine::Ref<engine::Toggle> reducedMotionToggle;
  engine::Ref<engine::Slider> zoomSlider;
  engine::Ref<engine::GameObject> resetPanel;

 protected:
  // The controls take the stored values without firing their handlers.
  void OnEnable() override;
};
