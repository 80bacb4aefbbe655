/*
 * Offers a rewarded video once the ad policy has one. OnEnable starts the spinner and polls
 * CheckAd until it finds the policy ready, Watch hands the flow to Ad::Reward, and Watched unlocks
 * the owner and either pays out or goes back to polling.
 */
#include "progression/AdButton.h"

#include <glm/vec3.hpp>

#include "crafting/Effect.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TransformTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/Ad.h"

namespace {

void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* found = image.Get()) {
    found->gameObject().SetActive(shown);
  }
}

}  // namespace

AdButton::AdButton() {
  RegisterMethod("CheckAd", &AdButton::CheckAd);
}

void AdButton::OnEnable() {
  if (engine::Image* spinner = loading.Get()) {
    spin_ = engine::Tweens::LocalRotate(spinner->transform(), glm::vec3(0.0f, 0.0f, 360.0f),
                                        kSpinPeriod, engine::RotateMode::LocalAxisAdd)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1);
  }
  CancelInvoke("CheckAd");
  InvokeRepeating("CheckAd", kPollPeriod, kPollPeriod);
  // Checks at once instead of waiting for the first poll. It must follow InvokeRepeating, since a
  // ready policy makes CheckAd cancel the polling.
  CheckAd();
}

void AdButton::OnDisable() {
  spin_.Kill();
  CancelInvoke("CheckAd");
}

void AdButton::CheckAd() {
  const Ad* policy = ad();
  const bool ready = policy != nullptr && policy->rewardReady();
  if (engine::Button* offer = button.Get()) {
    offer->interactable = ready;
  }
  Show(icon, ready);
  Show(loading, !ready);
  if (ready) {
    CancelInvoke("CheckAd");
  }
}

void AdButton::Watch() {
  engine::Behaviour* owner = control.Get();
  Ad* policy = ad();
  if (owner == nullptr || !owner->enabled() || policy == nullptr) {
    return;
  }
  if (Effect* effects = effect.Get()) {
    effects->Click();
  }
  // Locked before the request, because with ads off Reward calls Watched before it returns;
  // locking afterwards would leave the owner disabled.
  owner->SetEnabled(false);
  const engine::Ref<AdButton> self(this);
  policy->Reward(gameObject().name(), [self](bool success) {
    if (AdButton* offer = self.Get()) {
      offer->Watched(success);
    }
  });
}

void AdButton::Watched(bool success) {
  if (engine::Behaviour* owner = control.Get()) {
    // Released before onWatch, so a handler that disables the same owner for its own work keeps
    // that lock.
    owner->SetEnabled(true);
  }
  if (success) {
    onWatch.Invoke();
    return;
  }
  if (engine::Button* offer = button.Get()) {
    offer->interactable = false;
  }
  CancelInvoke("CheckAd");
  InvokeRepeating("CheckAd", kPollPeriod, kPollPeriod);
}
