/*
 * Shows a placeholder ad over the game and reports how it ended. Open builds the canvas, hands its
 * parts to the overlay component and begins capturing input; from then on Update runs the
 * countdown and redraws it. A release on the close button, or the capture's other callback, leads
 * to Close, which reports whether the countdown had ended, while Dismiss takes the overlay down
 * without reporting. Both set closed_, which stops the countdown and any later Close.
 */
#include "desktop/AdOverlay.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "desktop/PlaceholderUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace plugin {

namespace {

// The game's palette (docs/art-direction.md): an ink screen, paper text, a reward-gold bar on a
// soft track and a paper close button; the plugin cannot read the game's content, so the values
// are written here.
constexpr glm::vec4 Rgb(unsigned rgb, float alpha = 1.0f) {
  // Splits 0xRRGGBB into channels from 0 to 1: 0xFFC93C has the bytes 255, 201 and 60, giving
  // about 1.0, 0.79 and 0.24.
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}
constexpr glm::vec4 kBackground = Rgb(0x2B2622);
constexpr glm::vec4 kTextColor = Rgb(0xF6F0E6);
constexpr glm::vec4 kTrack = Rgb(0x62574D);
constexpr glm::vec4 kFill = Rgb(0xFFC93C);
constexpr glm::vec4 kClose = Rgb(0xF6F0E6);
constexpr glm::vec4 kCloseMark = Rgb(0x2B2622);
constexpr char32_t kCloseGlyph = 0xF00D;  // the icon face's close mark
constexpr float kCloseSize = 140.0f;
constexpr float kMargin = 48.0f;
constexpr float kNotch = 100.0f;  // a phone's notch, which the close button keeps below
constexpr glm::vec2 kBarSize{840.0f, 36.0f};
// Frame times are floats: fifty 0.02 s frames fall short of a second by a few millionths.
constexpr double kTolerance = 1e-4;

std::string_view Title(AdOverlay::Kind kind) {
  return kind == AdOverlay::Kind::Rewarded ? "Rewarded video" : "Interstitial ad";
}

}  // namespace

// Builds the element tree first and the component last, because the component needs the finished
// countdown, fill and button. The scene owns the result, so the returned reference is good only
// until the overlay is closed or dismissed.
AdOverlay& AdOverlay::Open(Kind kind, double seconds, Callbacks callbacks) {
  using engine::GameObject;
  GameObject& root = engine::Scene::current().CreateGameObject("DesktopAdOverlay");
  root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;

  GameObject& screen = PlaceholderUi::AddElement(root, "Screen", glm::vec2(0.0f), glm::vec2(1.0f),
                                                 glm::vec2(0.5f), glm::vec2(0.0f));
  screen.AddComponent<engine::Image>().color = kBackground;

  GameObject& title =
      PlaceholderUi::AddElement(screen, "Title", {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f},
                                {-2.0f * kMargin, 160.0f}, {0.0f, 200.0f});
  PlaceholderUi::AddLabel(title, Title(kind), 72, kTextColor);

  GameObject& countdown = PlaceholderUi::AddElement(screen, "Countdown", {0.0f, 0.5f}, {1.0f, 0.5f},
                                                    {0.5f, 0.5f}, {-2.0f * kMargin, 120.0f});
  engine::Text& countdownText = PlaceholderUi::AddLabel(countdown, "", 48, kTextColor);

  GameObject& track = PlaceholderUi::AddElement(screen, "Progress", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                {0.5f, 0.5f}, kBarSize, {0.0f, -140.0f});
  auto& trackImage = track.AddComponent<engine::Image>();
  trackImage.color = kTrack;
  trackImage.shape = engine::ImageShape::RoundedRectangle;
  // Half the bar's height, 18 of 36, rounds the ends into half circles.
  trackImage.cornerRadius = kBarSize.y * 0.5f;
  GameObject& fill = PlaceholderUi::AddElement(track, "Fill", glm::vec2(0.0f), glm::vec2(1.0f),
                                               glm::vec2(0.5f), glm::vec2(0.0f));
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.color = kFill;
  fillImage.type = engine::ImageType::Filled;
  fillImage.SetFillAmount(0.0f);

  GameObject& close =
      PlaceholderUi::AddElement(screen, "Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                                glm::vec2(kCloseSize), {-kMargin, -kMargin - kNotch});
  auto& closeImage = close.AddComponent<engine::Image>();
  closeImage.color = kClose;
  closeImage.shape = engine::ImageShape::Circle;
  GameObject& mark = PlaceholderUi::AddElement(close, "Mark", glm::vec2(0.0f), glm::vec2(1.0f),
                                               glm::vec2(0.5f), glm::vec2(0.0f));
  auto& glyph = mark.AddComponent<engine::Image>();
  glyph.shape = engine::ImageShape::Icon;
  glyph.icon = kCloseGlyph;
  glyph.color = kCloseMark;
  // OnRelease accepts only hits on the button's own image, so the mark lying over it must let the
  // ray through.
  glyph.raycastTarget = false;
  // The mark is stretched over its parent, so a negative size insets it: 140 - 63 leaves a glyph
  // box 77 wide.
  mark.GetComponent<engine::RectTransform>()->sizeDelta = glm::vec2(-kCloseSize * 0.45f);

  auto& overlay = root.AddComponent<AdOverlay>();
  overlay.kind_ = kind;
  overlay.duration_ = seconds;
  overlay.remaining_ = seconds;
  overlay.callbacks_ = std::move(callbacks);
  overlay.countdown_ = countdownText;
  overlay.progress_ = fillImage;
  overlay.close_ = closeImage;
  // The callbacks hold a plain pointer to the overlay. The overlay owns the capture and ends it in
  // Close, Dismiss and OnDestroy, so the pointer is not used after the overlay is gone.
  overlay.capture_ = std::make_unique<InputCapture>(
      [target = &overlay](glm::vec2 pressedAt, glm::vec2 releasedAt) {
        target->OnRelease(pressedAt, releasedAt);
      },
      [target = &overlay] { target->Close(); });
  overlay.capture_->Begin();
  // An interstitial starts with its button hidden until Update shows it; a rewarded video shows it
  // from the start.
  close.SetActive(overlay.closeAvailable());
  overlay.ShowRemaining();
  return overlay;
}

AdOverlay::AdOverlay() {
  AddFrameCalls(engine::FrameCalls::Update);
}

// A copy is made already closed, with no capture and no callbacks. It therefore neither counts
// down nor reports, and Close returns before it would reach the null capture_.
AdOverlay::AdOverlay(const AdOverlay& other)
    : Cloneable(other),
      kind_(other.kind_),
      duration_(other.duration_),
      remaining_(other.remaining_),
      countdownEnded_(other.countdownEnded_),
      closed_(true),
      countdown_(other.countdown_),
      progress_(other.progress_),
      close_(other.close_) {}

// A rewarded video may be left early, in which case Close reports false; an interstitial has to
// run out first.
bool AdOverlay::closeAvailable() const noexcept {
  return kind_ == Kind::Rewarded || countdownEnded_;
}

void AdOverlay::Close() {
  if (closed_ || !closeAvailable()) {
    return;
  }
  // Set before anything else, so a call that comes back in from the capture or the callback finds
  // the overlay closed and the outcome is reported once.
  closed_ = true;
  capture_->End();
  engine::Destroy(gameObject());
  if (callbacks_.closed) {
    callbacks_.closed(countdownEnded_);
  }
}

void AdOverlay::Dismiss() {
  closed_ = true;
  // Emptied so that no outcome is reported for an overlay taken down from outside.
  callbacks_ = {};
  if (capture_ != nullptr) {
    capture_->End();
  }
  engine::Destroy(gameObject());
}

void AdOverlay::Update() {
  if (closed_ || countdownEnded_) {
    return;
  }
  // Unscaled time keeps the countdown running while the game's time scale is zero.
  remaining_ -= engine::Time::unscaledDeltaTime();
  if (remaining_ <= kTolerance) {
    remaining_ = 0.0;
    // Set before the callback runs, so a callback that calls Close gets past closeAvailable and
    // the ad is reported as finished.
    countdownEnded_ = true;
    if (engine::Image* close = close_.Get()) {
      close->gameObject().SetActive(true);
    }
    if (callbacks_.countdownEnded) {
      callbacks_.countdownEnded();
    }
  }
  ShowRemaining();
}

// Covers an overlay destroyed along with its scene, without Close or Dismiss. After either of
// those it ends the capture a second time, so End has to accept repeated calls.
void AdOverlay::OnDestroy() {
  if (capture_ != nullptr) {
    capture_->End();
  }
}

// Both ends of the press must hit the button, so sliding off before letting go cancels it, as does
// sliding on from elsewhere.
void AdOverlay::OnRelease(glm::vec2 pressedAt, glm::vec2 releasedAt) {
  const engine::Graphic* close = close_.Get();
  if (close != nullptr && engine::UiSystem::Raycast(pressedAt) == close &&
      engine::UiSystem::Raycast(releasedAt) == close) {
    Close();
  }
}

void AdOverlay::ShowRemaining() {
  engine::Text* text = countdown_.Get();
  engine::Image* progress = progress_.Get();
  if (text == nullptr || progress == nullptr) {
    return;
  }
  // With 10 s in total and 4 s left the bar is 0.6 full. A duration of zero shows a full bar
  // instead of dividing by zero.
  progress->SetFillAmount(duration_ > 0.0 ? static_cast<float>(1.0 - remaining_ / duration_)
                                          : 1.0f);
  if (countdownEnded_) {
    if (shownSeconds_ != 0) {
      shownSeconds_ = 0;
      text->text = kind_ == Kind::Rewarded ? "Reward earned" : "Ad finished";
    }
    return;
  }
  // The whole seconds left, rewritten only when they change, into a text whose capacity stays.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  // Rounding up shows 4.2 s as 5, so the last second reads 1 rather than 0.
  if (seconds == shownSeconds_) {
    return;
  }
  shownSeconds_ = seconds;
  char digits[16];
  // Sixteen characters hold any 32-bit int with its sign, so the conversion cannot run out of room
  // and its error code is not read.
  const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
  text->text.assign(kind_ == Kind::Rewarded ? "Reward in " : "Ad ends in ");
  text->text.append(digits, end).append(" s");
}

}  // namespace plugin
