/*
 * Plays an ad network inside the game: two full-screen slots fill by clock and chance, a show
 * takes a slot's ad and opens an overlay, and the overlay's callbacks send the results and start
 * the next load. Nothing runs in the background: a load is only a deadline, settled when
 * availability is asked or a show is tried. Until Initialize has run, both formats are unavailable
 * and a banner is refused. The formats share one overlay reference, so a second full-screen ad
 * cannot open over the first.
 */
#include "desktop/StandInAds.h"

#include <glm/vec4.hpp>

#include "desktop/DensityCanvas.h"
#include "desktop/PlaceholderUi.h"
#include "desktop/PluginMessages.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace plugin {

namespace {

// A phone banner's height and its label's size, in density-independent pixels: a real banner keeps
// its height whichever way the screen is turned, so it never grows into the game's layout.
constexpr float kBannerHeight = 50.0f;
constexpr int kBannerLabelSize = 15;
// The game's info blue under white text (docs/art-direction.md).
constexpr glm::vec4 kBannerColor{0x3B / 255.0f, 0x6F / 255.0f, 0xB6 / 255.0f, 1.0f};
constexpr glm::vec4 kBannerText{1.0f, 1.0f, 1.0f, 1.0f};

double Now() {
  return engine::Time::unscaledTimeAsDouble();
}

bool Chance(double rate) {
  // Rates of exactly 0 and 1 draw nothing, so settings that rule chance out leave the game's
  // random sequence alone.
  if (rate <= 0.0) {
    return false;
  }
  if (rate >= 1.0) {
    return true;
  }
  // At a rate of 0.25 a draw of 0.2 succeeds and a draw of 0.25 does not.
  return engine::Random::Value() < rate;
}

}  // namespace

StandInAds::StandInAds(const PluginSettings::Ads& settings, PluginMessages& messages)
    : settings_(settings), messages_(messages) {}

// The callbacks of the overlay and the banner hold `this`, so neither may outlive this object.
void StandInAds::TakeDown() {
  if (AdOverlay* open = overlay_.Get()) {
    open->Dismiss();
  }
  overlay_ = nullptr;
  CloseBanner();
}

void StandInAds::Initialize() {
  if (initialized_) {
    // Loading again would throw away ads already loaded and restart their warm-up.
    return;
  }
  initialized_ = true;
  Load(interstitial_);
  Load(rewarded_);
}

bool StandInAds::InterstitialAvailable() {
  return Available(interstitial_);
}

bool StandInAds::RewardedAvailable() {
  return Available(rewarded_);
}

void StandInAds::ShowInterstitial() {
  if (!Take(interstitial_)) {
    messages_.SendBool("Unity_InterstitialFinishedAdsCallBack", false);
    return;
  }
  overlay_ = AdOverlay::Open(AdOverlay::Kind::Interstitial, settings_.interstitialSeconds,
                             {.countdownEnded = nullptr, .closed = [this](bool ended) {
                                Closed(AdOverlay::Kind::Interstitial, ended);
                              }});
}

void StandInAds::ShowRewarded() {
  if (!Take(rewarded_)) {
    messages_.SendBool("Unity_RewardVideoFinishedAdsCallBack", false);
    messages_.SendBool("Unity_RewardVideoCloseFinishedAdsCallBack", false);
    return;
  }
  // The countdown callback reports the reward while the ad is still open; Closed sends the rest.
  overlay_ = AdOverlay::Open(
      AdOverlay::Kind::Rewarded, settings_.rewardedSeconds,
      {.countdownEnded =
           [this] { messages_.SendBool("Unity_RewardVideoFinishedAdsCallBack", true); },
       .closed = [this](bool ended) { Closed(AdOverlay::Kind::Rewarded, ended); }});
}

void StandInAds::ShowBanner() {
  if (!initialized_) {
    engine::Log::Warning("desktop plugin: a banner was asked for before the ads were initialised");
    return;
  }
  if (banner_.Get() != nullptr) {
    return;
  }
  engine::GameObject& root = engine::Scene::current().CreateGameObject("DesktopAdBanner");
  // One below the full-screen ad's order, so an ad opened over the banner covers it.
  root.AddComponent<engine::Canvas>().sortingOrder = AdOverlay::kSortingOrder - 1;
  root.AddComponent<DensityCanvas>();
  engine::GameObject& strip = PlaceholderUi::AddElement(root, "Strip", {0.0f, 0.0f}, {1.0f, 0.0f},
                                                        {0.5f, 0.0f}, {0.0f, kBannerHeight});
  strip.AddComponent<engine::Image>().color = kBannerColor;
  strip.AddComponent<engine::Button>().onClick.AddListener(
      [this] { messages_.SendBool("Unity_BannerClickFinshedAdsCallBack", true); });
  engine::GameObject& label = PlaceholderUi::AddElement(
      strip, "Label", glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f));
  PlaceholderUi::AddLabel(label, "Ad - desktop banner", kBannerLabelSize, kBannerText);
  banner_ = root;
}

void StandInAds::CloseBanner() {
  if (engine::GameObject* banner = banner_.Get()) {
    // Gone only at the end of the frame; a click before then reaches no one.
    banner->GetComponentInChildren<engine::Button>()->onClick.RemoveAllListeners();
    engine::Destroy(*banner);
  }
  // Cleared at once, so a ShowBanner in the same frame builds a new banner instead of finding the
  // dying one.
  banner_ = nullptr;
}

// Settles a load that is due. With a warm-up of 2, a load begun at 10 is not drawn for at 11;
// asked at 15, it draws, and a miss sets the next deadline to 17. A loaded ad stays without
// further draws.
bool StandInAds::Available(Slot& slot) {
  if (!initialized_) {
    return false;
  }
  if (!slot.loaded && Now() >= slot.loadEndsAt) {
    if (Chance(settings_.fillRate)) {
      slot.loaded = true;
    } else {
      Load(slot);
    }
  }
  return slot.loaded;
}

void StandInAds::Load(Slot& slot) {
  slot.loaded = false;
  slot.loadEndsAt = Now() + settings_.warmupSeconds;
}

bool StandInAds::Take(Slot& slot) {
  // The overlay is checked first, so a show refused because an ad is open draws nothing and keeps
  // the slot's ad.
  if (overlay_.Get() != nullptr || !Available(slot)) {
    return false;
  }
  slot.loaded = false;
  if (Chance(settings_.failureRate)) {
    // A failed show uses up the ad, and no overlay will close to start the next load, so it starts
    // here.
    Load(slot);
    return false;
  }
  return true;
}

void StandInAds::Closed(AdOverlay::Kind kind, bool countdownEnded) {
  // Cleared before sending, so a game that answers by showing the other format is not refused by
  // Take.
  overlay_ = nullptr;
  if (kind == AdOverlay::Kind::Interstitial) {
    messages_.SendBool("Unity_InterstitialFinishedAdsCallBack", true);
    Load(interstitial_);
    return;
  }
  // After a full countdown the finished message has already gone out as true; only an early close
  // still owes one.
  if (!countdownEnded) {
    messages_.SendBool("Unity_RewardVideoFinishedAdsCallBack", false);
  }
  messages_.SendBool("Unity_RewardVideoCloseFinishedAdsCallBack", true);
  Load(rewarded_);
}

}  // namespace plugin
