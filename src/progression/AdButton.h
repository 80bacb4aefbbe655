#pragma once

#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Behaviour;
class Button;
class Image;
}  // namespace engine

// A rewarded-video offer: it waits (spinner, not interactable) until the ad policy has a video,
// then shows its icon and lets the player watch; a video that pays out fires onWatch. The owner
// named in `control` is the offer's lock: the offer works only while it is enabled and is
// disabled for as long as the video runs. The owners only show and hide the offer.
class AdButton : public engine::Cloneable<AdButton, BasicBehaviour> {
 public:
  static constexpr float kSpinPeriod = 2.0f;   // seconds per turn of the spinner
  static constexpr float kPollPeriod = 0.25f;  // seconds between readiness checks

  AdButton();

  // The button's press.
  void Watch();
  // Polled until the policy has a video.
  void CheckAd();
  // The completion given to Ad::Reward.
  void Watched(bool success);

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> icon;     // video icon, shown once a video is ready
  engine::Ref<engine::Image> loading;  // spinner, shown while waiting
  engine::Ref<engine::Behaviour> control;
  engine::UiEvent<> onWatch;  // the reward

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Tween spin_;  // the spinner's endless turn while enabled
};
