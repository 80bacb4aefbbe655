#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "services/extensions/MulticastEvent.h"

namespace engine {
class Button;
}

// The game's ad policy: when an interstitial may run between rounds, the rewarded videos of the
// offers, the banner, and the close button that ends an ad flow the ad service never reports
// back on. It talks only to PinegroveAdManagers. Only one rewarded flow and one interstitial are
// tracked at a time; a second Reward while one is pending takes over its title and completion.
//
// interstitialReady and Interstitial are virtual so that the controller's tests can stand in
// for the policy.
class Ad : public engine::Cloneable<Ad, engine::Behaviour> {
 public:
  // The ad application key; nothing passes it on.
  static constexpr std::string_view APP_KEY = "5e1f0c7a";
  static constexpr float kBannerDelay = 0.2f;   // from the first enabling to the banner
  static constexpr float kCloseAdDelay = 1.0f;  // from a request to the close button
  static constexpr float kCloseDelay = 0.25f;   // from the service's end report to the completion

  Ad();
  ~Ad() override;
  // A copy is a fresh policy: nothing pending and not subscribed to the ad service.
  Ad(const Ad& other);

  int interstitialLevel() const { return interstitialLevel1; }
  // True with ads off (the reward is paid without a video); otherwise the service's answer.
  bool rewardReady() const;
  // The level has reached interstitialLevel1, ads are on, the delay since the last ad has passed
  // and the service has an interstitial.
  virtual bool interstitialReady() const;

  // Runs a rewarded video; onClose(earned) ends the flow, 0.25 s after the service's report or
  // when the close button is pressed (which grants the reward).
  void Reward(std::string title, std::function<void(bool)> onClose);
  // Shows an interstitial; onClose() runs when it has ended or the close button is pressed.
  virtual void Interstitial(std::function<void()> onClose);
  // The close button: ends whatever flow is pending, a rewarded one with its reward granted.
  void CloseAd();
  // The debug panel's switches.
  void NoAd();
  void YesAd();
  void DestroyBanner();

  int interstitialLevel1 = 0;       // first level with interstitials (scene)
  float interstitialDelay = 30.0f;  // seconds from the end of one ad to the next interstitial
  engine::Ref<engine::Button> closeAd;
  std::string rewardTitle;  // the pending video's offer, named in its events
  std::function<void(bool)> onRewardClose;
  bool rewardEarned = false;
  std::function<void()> onInterstitialClose;
  float nextInterstitialTime = 0.0f;  // game time

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void LoadBanner();
  void ShowCloseAd();
  void RewardEarned();
  void VideoClosed();
  void RewardClose();
  void InterstitialAdClosedEvent();
  void InterstitialClose();
  // Reports an ad event: it waits for the end of the frame and goes no further.
  engine::Routine Event(std::string message);
  void Report(std::string message);
  void ShowCloseButton(bool shown);

  bool subscribed_ = false;
  MulticastEvent<>::Token interFinishedToken_ = 0;
};
