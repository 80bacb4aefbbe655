#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "crafting/CutStage.h"
#include "crafting/Cutter.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldText.h"
#include "game/Game.h"

namespace {

using engine::InputEvent;

// Frames a control or a cutter must stand still before the player trusts it has arrived.
constexpr int kSettleFrames = 10;
// Frames without the band shrinking before the player takes the cutter away.
constexpr int kDoneFrames = 20;
// Game seconds the player waits for an answer to a tap before tapping again.
constexpr double kRetrySeconds = 3.0;
// How far above the pencil's axis a player who breaks it pushes the cutter, in world units.
constexpr float kThrough = 1.0f;
constexpr float kIntoThePencil = 2.0f;
// World units the cutter is kept below its mark while it is brought under it.
constexpr float kBelow = 0.4f;
// The share of the remaining way the finger takes each frame, and the most it moves, in world
// units.
constexpr float kGain = 0.25f;
constexpr float kMaxStep = 0.3f;
// Turning the ring: the most the finger moves in a frame, as a share of the screen's width, and
// how near the middle of the screen, in pixels, a colour stands in front.
constexpr float kMaxTurnStep = 0.01f;
constexpr float kInFront = 1.0f;
// Turns of the ring the player makes for one colour before giving up on it.
constexpr int kMostTurns = 2;

// The one control of each dialog that lets a player go on playing: the consent, the permission
// prompt, the sign-in (the desktop plugin's settings say who signs in), the rate prompt.
// A mystery box is opened or left by the options; a completed set's collection badge is taken.
constexpr std::string_view kAnswers[] = {"Privacy agree",  "Permission continue", "Sign in",
                                         "Rate later",     "Mistery open",        "Mistery later",
                                         "Collection take"};
static_assert(std::size(kAnswers) == 7, "Autoplay::answers_ keeps one count per dialog");
constexpr std::size_t kOpenBox = 4;
constexpr std::size_t kLeaveBox = 5;

// The desktop plugin's ad, drawn over the game, and its close control.
constexpr std::string_view kAdOverlay = "DesktopAdOverlay";
constexpr std::string_view kAdClose = "DesktopAdOverlay/Screen/Close";
constexpr std::string_view kAdTitle = "DesktopAdOverlay/Screen/Title";
constexpr std::string_view kAdCountdown = "DesktopAdOverlay/Screen/Countdown";
// What the ad's title and countdown read: an interstitial, and a video whose reward is still to
// come.
constexpr std::string_view kInterstitialTitle = "Interstitial ad";
constexpr std::string_view kRewardPending = "Reward in";

// What the carousel and the badges panel call their price labels, and their buy buttons and
// money offers.
constexpr std::string_view kPriceLabel = "Cost";
constexpr std::string_view kColourUnlock = "Unlock";
constexpr std::string_view kColourOffer = "Get money";
constexpr std::string_view kBadgesButton = "Badge icon";
constexpr std::string_view kBadgesClose = "Badges close";
constexpr std::string_view kShopTab = "Shop tab";
constexpr std::string_view kBadgeUnlock = "Badges unlock";
constexpr std::string_view kBadgeOffer = "Badges money";

// The number a text shows, reading its digits only (a price, a balance); -1 when it has none.
int Digits(std::string_view text) {
  int number = -1;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      number = (number < 0 ? 0 : number * 10) + (c - '0');
    }
  }
  return number;
}

// The text drawn on the object at `path`; empty while none shows.
std::string_view ShownText(std::string_view path) {
  const engine::GameObject* object = engine::GameObject::Find(path);
  const engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
  return text != nullptr ? std::string_view(text->text) : std::string_view();
}

const Game* TheGame() {
  return engine::FindObjectOfType<Game>();
}

const CutStage* ShownLathe() {
  const Game* game = TheGame();
  const CutStage* stage = game != nullptr ? game->cutStage.Get() : nullptr;
  return stage != nullptr && stage->gameObject().activeInHierarchy() ? stage : nullptr;
}

// The cutter under the pencil and the band it still has to take away, when both are on screen.
struct LatheView {
  const Cutter* cutter = nullptr;
  const Highlight* band = nullptr;
};

LatheView Look() {
  LatheView view;
  const CutStage* stage = ShownLathe();
  view.cutter = stage != nullptr ? stage->cutter.Get() : nullptr;
  const Highlight* band = BasicBehaviour::highlight.Get();
  if (view.cutter != nullptr && band != nullptr && band->gameObject().activeInHierarchy() &&
      band->count > 0) {
    view.band = band;
  }
  return view;
}

// Where the cutter would stand with its edge on the band's upper edge (the mark the band shows).
glm::vec3 MarkFor(const Cutter& cutter, const Highlight& band) {
  const engine::Transform& blade = cutter.transform();
  const engine::Transform& shown = band.transform();
  glm::vec3 edge(0.0f);
  glm::vec3 mark(0.0f);
  const int count = std::min<int>(band.count, static_cast<int>(cutter.shape.size()));
  for (int i = 0; i < count; ++i) {
    edge += blade.TransformPoint(cutter.shape[static_cast<std::size_t>(i)]);
    mark += shown.TransformPoint(band.vertices[static_cast<std::size_t>(band.count + i)]);
  }
  if (count == 0) {
    return blade.position();
  }
  return blade.position() + (mark - edge) / static_cast<float>(count);
}

}  // namespace

Autoplay::Autoplay(Options options) : options_(options) {}

std::string_view Autoplay::doing() const noexcept {
  switch (step_) {
    case Step::Shelf:
      return "waiting on the shelf to press Play";
    case Step::Colours:
      return "waiting for the colours to press Choose";
    case Step::Ring:
      return "turning the colours to buy one";
    case Step::Badges:
      return "buying badges";
    case Step::Lathe:
      return "waiting for the next cutter";
    case Step::Carve:
      return "carving with the cutter";
    case Step::Finish:
      return "waiting at the finish";
    case Step::Reset:
      return "resetting the progress from the settings";
  }
  return "";
}

void Autoplay::Poll(int, std::vector<InputEvent>& events) {
  if (done()) {
    if (pressed_) {
      out_ = &events;
      Release();
    }
    return;
  }
  out_ = &events;
  if (stepStart_ < 0.0) {
    Enter(step_);
  }
  if (pendingRelease_) {
    pendingRelease_ = false;
    Release();
    out_ = nullptr;
    return;
  }
  if (engine::Time::unscaledTimeAsDouble() - stepStart_ > options_.patience) {
    stuck_ = true;
    return;
  }
  if (Answer()) {
    out_ = nullptr;
    return;
  }
  if (rounds_ >= options_.rounds && options_.resetAtEnd && step_ != Step::Reset) {
    Enter(Step::Reset);
  }
  switch (step_) {
    case Step::Shelf:
      Shelf();
      break;
    case Step::Colours:
      Colours();
      break;
    case Step::Ring:
      Ring();
      break;
    case Step::Badges:
      Badges();
      break;
    case Step::Lathe:
      Lathe();
      break;
    case Step::Carve:
      Carve();
      break;
    case Step::Finish:
      Finish();
      break;
    case Step::Reset:
      Reset();
      break;
  }
  out_ = nullptr;
}

void Autoplay::Enter(Step step) {
  step_ = step;
  stepStart_ = engine::Time::unscaledTimeAsDouble();
  steadyFrames_ = 0;
  waitFrames_ = 0;
}

bool Autoplay::Answer() {
  // An ad covers everything and offers its close control once it may be closed.
  if (const engine::GameObject* ad = engine::GameObject::Find(kAdOverlay)) {
    const engine::GameObject* close = engine::GameObject::Find(kAdClose);
    if (dialog_ != kAdOverlay) {
      dialog_ = kAdOverlay;
      adIsInterstitial_ = ShownText(kAdTitle) == kInterstitialTitle;
      Enter(step_);
    }
    // A video pays its reward only once its countdown has run out, which the player waits for.
    if (close != nullptr && !ShownText(kAdCountdown).starts_with(kRewardPending)) {
      TapWhenSteady(&close->transform());
    }
    stepStart_ = engine::Time::unscaledTimeAsDouble();  // an ad's time is not the step's
    return ad != nullptr;
  }
  for (const std::string_view& name : kAnswers) {
    const auto index = static_cast<std::size_t>(&name - kAnswers);
    if (Control(name) == nullptr || index == (options_.openBoxes ? kLeaveBox : kOpenBox)) {
      continue;
    }
    if (dialog_ != name) {
      dialog_ = name;
      Enter(step_);  // the step starts again once the dialog is gone
    }
    if (TapWhenSteady(name)) {
      ++answers_[index];
    }
    return true;
  }
  if (!dialog_.empty()) {
    if (dialog_ == kAdOverlay) {
      ++ads_;
      interstitials_ += adIsInterstitial_ ? 1 : 0;
    }
    dialog_ = {};
    Enter(step_);
  }
  return false;
}

void Autoplay::Shelf() {
  // Badges are bought once the shelf has settled, before the round begins.
  if (Planned().buyBadges && !badgesDone_) {
    if (Control("Play") != nullptr) {
      shopTab_ = false;
      badgesView_.clear();
      Enter(Step::Badges);
    }
    return;
  }
  // Play answered once the carousel's Choose shows (tapped too early, Play does nothing: tap it
  // again after a while).
  if (waitFrames_ > 0 && Control("Choose") != nullptr) {
    ++begun_;
    Enter(Step::Colours);
  } else {
    TapWhenSteady("Play");
  }
}

void Autoplay::Colours() {
  if (ShownLathe() != nullptr) {
    phases_ = 0;
    cutter_ = nullptr;
    Enter(Step::Lathe);
    return;
  }
  if ((Planned().buyColour || options_.buyColours) && !colourDone_) {
    turning_ = buying_ = settled_ = false;
    turns_ = 0;
    Enter(Step::Ring);
    return;
  }
  TapWhenSteady("Choose");
}

void Autoplay::Ring() {
  if (buying_) {
    // The colour is the player's once its price has flown off and the buy button gone with it.
    if (Shown(kColourUnlock) == nullptr) {
      colourDone_ = true;
      Enter(Step::Colours);
    }
    return;
  }
  const std::vector<PriceTag> tags = PriceTags();
  const float middle = 0.5f * Picture().x;
  if (turning_) {
    // The ring rolls with its rim under the finger: the finger takes the colour to the middle,
    // slowing as it comes, holds it there until it stands still, and lets go.
    const auto tag = std::find_if(tags.begin(), tags.end(),
                                  [&](const PriceTag& t) { return t.label == label_.Get(); });
    if (tag == tags.end()) {
      Release();
      turning_ = false;
      Enter(Step::Ring);
      return;
    }
    const float off = middle - tag->at.x;
    if (std::abs(off) > kInFront) {
      const float most = kMaxTurnStep * Picture().x;
      MoveTo(finger_ + glm::vec2(std::clamp(off * kGain, -most, most), 0.0f));
      steadyFrames_ = 0;
    } else if (Steady(glm::vec3(tag->at, 0.0f), kSettleFrames)) {
      Release();
      turning_ = false;
      Enter(Step::Ring);
    }
    return;
  }
  if (!settled_) {
    // Nothing is judged while the ring comes down, rolls on or snaps into place.
    glm::vec3 all(0.0f);
    for (const Pencil* shown : engine::FindObjectsOfType<Pencil>()) {
      if (const auto at = OnScreen(shown->transform().position())) {
        all += glm::vec3(*at, 1.0f);
      }
    }
    settled_ = Steady(all, kSettleFrames);
    return;
  }
  // The colour in front: its price label is the one in the middle.
  const auto front = std::min_element(tags.begin(), tags.end(), [&](const auto& a, const auto& b) {
    return std::abs(a.at.x - middle) < std::abs(b.at.x - middle);
  });
  const bool inFront = front != tags.end() && std::abs(front->at.x - middle) <= kInFront;
  if (const engine::Component* unlock = Control(kColourUnlock); unlock != nullptr && inFront) {
    price_ = front->price;
    if (TapWhenSteady(unlock)) {
      Bought(Purchase::Item::Colour, true);
      buying_ = true;
    }
    return;
  }
  if (Planned().buyColour && inFront && Shown(kColourOffer) != nullptr) {
    price_ = front->price;
    Bought(Purchase::Item::Colour, false);
    colourDone_ = true;
    Enter(Step::Colours);
    return;
  }
  // The cheapest colour in view, the nearest of equals; while shopping as it goes, only one the
  // balance covers.
  const int balance = Balance();
  const PriceTag* wanted = nullptr;
  for (const PriceTag& tag : tags) {
    if (!Planned().buyColour && tag.price > balance) {
      continue;
    }
    if (wanted == nullptr || tag.price < wanted->price ||
        (tag.price == wanted->price &&
         std::abs(tag.at.x - middle) < std::abs(wanted->at.x - middle))) {
      wanted = &tag;
    }
  }
  if (wanted == nullptr || std::abs(wanted->at.x - middle) <= kInFront || turns_ >= kMostTurns) {
    colourDone_ = true;
    Enter(Step::Colours);
    return;
  }
  ++turns_;
  label_ = engine::Ref<const engine::WorldText>(wanted->label);
  turning_ = true;
  settled_ = false;
  Press(wanted->at * Touches() / Picture());
  Enter(Step::Ring);
}

void Autoplay::Badges() {
  const bool open = Shown(kBadgesClose) != nullptr;
  const engine::Component* unlock = open ? Shown(kBadgeUnlock) : nullptr;
  const engine::Component* offer = open ? Shown(kBadgeOffer) : nullptr;
  const engine::Toggle* cell = open ? BadgeOnSale() : nullptr;
  // Each time the panel shows something else the step starts over, so the next control is
  // tapped as soon as it stands still.
  const std::string view = !open               ? "closed"
                           : unlock != nullptr ? "unlock"
                           : offer != nullptr  ? "offer"
                           : cell != nullptr   ? cell->gameObject().name()
                                               : "page";
  if (view != badgesView_) {
    badgesView_ = view;
    Enter(Step::Badges);
  }
  if (!open) {
    if (badgesDone_) {
      Enter(Step::Shelf);
    } else {
      TapWhenSteady(kBadgesButton);
    }
    return;
  }
  if (badgesDone_) {
    TapWhenSteady(kBadgesClose);
    return;
  }
  if (buying_) {
    // The badge is the player's once its price has flown to its cell and the button gone.
    buying_ = unlock != nullptr;
    return;
  }
  if (unlock != nullptr) {
    if (TapWhenSteady(unlock)) {
      Bought(Purchase::Item::Badge, true);
      buying_ = true;
    }
  } else if (offer != nullptr) {
    Bought(Purchase::Item::Badge, false);
    badgesDone_ = true;
  } else if (cell != nullptr) {
    const engine::Transform* label = cell->transform().Find(kPriceLabel);
    price_ = Digits(label->gameObject().GetComponent<engine::Text>()->text);
    TapWhenSteady(cell);
  } else if (!shopTab_) {
    // No price shows on this page: the shop tab holds them.
    shopTab_ = TapWhenSteady(kShopTab);
  } else {
    badgesDone_ = true;  // every badge of the shop is owned
  }
}

void Autoplay::Lathe() {
  if (ShownLathe() == nullptr) {
    if (phases_ > 0) {
      broke_ = broke_ || Planned().breaks;  // a round breaks on its first attempt only
      Enter(Step::Finish);
    }
    return;
  }
  const LatheView view = Look();
  if (view.cutter == nullptr || view.band == nullptr) {
    steadyFrames_ = 0;
    return;
  }
  // A new cutter is taken once it has come to rest; the last one again if it is still there well
  // after it was let go (its band was not yet gone).
  const engine::Ref<const Cutter> seen(view.cutter);
  const bool again = seen == cutter_;
  const int wait = again ? 6 * kSettleFrames : kSettleFrames;
  if (!Steady(view.cutter->transform().position(), wait)) {
    return;
  }
  const auto at = OnScreen(view.cutter->transform().position());
  if (!at) {
    return;
  }
  if (!again) {
    ++phases_;
  }
  cutter_ = seen;
  lastArea_ = view.band->area;
  flatFrames_ = 0;
  stillFrames_ = 0;
  sideways_ = true;
  Press(*at);
  Enter(Step::Carve);
}

void Autoplay::Carve() {
  const LatheView view = Look();
  if (view.cutter == nullptr || view.band == nullptr ||
      engine::Ref<const Cutter>(view.cutter) != cutter_) {
    Release();
    Enter(Step::Lathe);
    return;
  }
  const glm::vec3 position = view.cutter->transform().position();
  glm::vec3 mark = MarkFor(*view.cutter, *view.band);
  const Pencil* held = BasicBehaviour::pencil.Get();
  if (Planned().breaks && !broke_ && held != nullptr) {
    // Toward the middle of the pencil, where it snaps rather than its tip, clear of where the
    // cutter would settle onto its mark, and on up through the pencil's axis.
    mark.x = held->transform().position().x + kIntoThePencil;
    mark.y = held->transform().position().y + kThrough;
  }
  const glm::vec3 remaining = mark - position;
  // Under the mark first, then up onto it, so the blade never cuts past it on the way. A mark
  // the cutter cannot reach sideways (it stops at the edge of its travel) is taken from as near
  // as it goes.
  const bool still = std::abs(position.x - lastX_) < 1e-5f && std::abs(position.y - lastY_) < 1e-5f;
  stillFrames_ = still ? stillFrames_ + 1 : 0;
  lastX_ = position.x;
  lastY_ = position.y;
  if (stillFrames_ >= kSettleFrames) {
    sideways_ = false;
  }
  glm::vec3 toward = remaining;
  if (sideways_ && std::abs(remaining.x) > 0.02f) {
    toward.y = std::min(remaining.y, remaining.y - kBelow);
  }
  glm::vec3 stepBy = toward * kGain;
  stepBy.z = 0.0f;
  if (const float length = glm::length(stepBy); length > kMaxStep) {
    stepBy *= kMaxStep / length;
  }
  const auto from = OnScreen(position);
  const auto to = OnScreen(position + stepBy);
  if (from && to) {
    MoveTo(finger_ + (*to - *from));
  }

  const float area = view.band->area;
  if (area < lastArea_ - 1e-5f) {
    lastArea_ = area;
    flatFrames_ = 0;
  } else if (!sideways_ && stillFrames_ >= kDoneFrames && ++flatFrames_ >= kDoneFrames) {
    Release();
    steadyFrames_ = 0;
    Enter(Step::Lathe);
  }
}

void Autoplay::Finish() {
  // Back on the shelf once Play shows again; the carousel again after a retry. Until then the
  // result is taken as the plan says: the repair offer, Retry, or Finish.
  if (Control("Play") != nullptr) {
    ++rounds_;
    broke_ = repaired_ = retried_ = badgesDone_ = colourDone_ = false;
    adsAtOffer_ = -1;
    Enter(Step::Shelf);
    return;
  }
  const Round plan = Planned();
  if (plan.retry && !retried_ && Control("Choose") != nullptr) {
    retried_ = true;  // the carousel again: the retry was taken
    Enter(Step::Colours);
    return;
  }
  if (plan.repair && !repaired_) {
    // The offer's video has been watched once an ad has come and gone since the tap.
    if (adsAtOffer_ >= 0 && ads_ > adsAtOffer_) {
      repaired_ = true;
      Enter(Step::Finish);
    } else if (TapWhenSteady("Repair")) {
      adsAtOffer_ = ads_;
    }
  } else if (plan.retry && !retried_) {
    TapWhenSteady("Retry");
  } else {
    TapWhenSteady("Finish");
  }
}

Autoplay::Round Autoplay::Planned() const {
  const auto index = static_cast<std::size_t>(rounds_);
  return index < options_.plan.size() ? options_.plan[index] : Round{};
}

void Autoplay::Reset() {
  if (resetConfirmed_) {
    // The start-up runs again from the consent; the reset is over back on the shelf.
    if (answers_[0] > consentsAtReset_ && Control("Play") != nullptr) {
      resetConfirmed_ = false;
      ++resets_;
      Enter(Step::Shelf);
    }
    return;
  }
  // The deepest of the three that shows: the confirmation, the settings' reset, the settings.
  for (const std::string_view name : {"Reset confirm", "Reset", "Settings button"}) {
    if (Control(name) == nullptr) {
      continue;
    }
    if (TapWhenSteady(name)) {
      resetConfirmed_ = name == "Reset confirm";
      consentsAtReset_ = answers_[0];
      Enter(Step::Reset);
    }
    return;
  }
}

int Autoplay::Balance() {
  const Game* game = TheGame();
  const engine::Text* shown = game != nullptr ? game->moneyText.Get() : nullptr;
  if (shown == nullptr || !shown->gameObject().activeInHierarchy()) {
    return -1;
  }
  return Digits(shown->text);
}

int Autoplay::answered(std::string_view control) const {
  for (std::size_t i = 0; i < std::size(kAnswers); ++i) {
    if (kAnswers[i] == control) {
      return answers_[i];
    }
  }
  return 0;
}

const engine::Component* Autoplay::Control(std::string_view name) const {
  const engine::Selectable* control = Shown(name);
  return control != nullptr && control->IsInteractable() ? control : nullptr;
}

const engine::Selectable* Autoplay::Shown(std::string_view name) {
  for (const engine::Selectable* control : engine::FindObjectsOfType<engine::Selectable>()) {
    if (control->gameObject().name() == name) {
      return control;
    }
  }
  return nullptr;
}

std::vector<Autoplay::PriceTag> Autoplay::PriceTags() {
  std::vector<PriceTag> tags;
  const glm::vec2 screen = Picture();
  for (const engine::WorldText* label : engine::FindObjectsOfType<engine::WorldText>()) {
    const int price = Digits(label->text);
    const auto at = OnScreen(label->transform().position());
    if (label->gameObject().name().starts_with(kPriceLabel) && price >= 0 && at && at->x >= 0.0f &&
        at->y >= 0.0f && at->x <= screen.x && at->y <= screen.y) {
      tags.push_back({label, *at, price});
    }
  }
  return tags;
}

const engine::Toggle* Autoplay::BadgeOnSale() {
  const engine::Toggle* first = nullptr;
  float left = 0.0f;
  for (const engine::Toggle* cell : engine::FindObjectsOfType<engine::Toggle>()) {
    const engine::Transform* label = cell->transform().Find(kPriceLabel);
    const engine::Text* text =
        label != nullptr ? label->gameObject().GetComponent<engine::Text>() : nullptr;
    if (text == nullptr || !label->gameObject().activeInHierarchy() || Digits(text->text) < 0) {
      continue;
    }
    const engine::UiFrame frame = engine::RectTransform::FrameOf(cell->transform());
    const float x = (frame.toCanvas * glm::vec4(frame.rect.center(), 0.0f, 1.0f)).x;
    if (first == nullptr || x < left) {
      first = cell;
      left = x;
    }
  }
  return first;
}

void Autoplay::Bought(Purchase::Item item, bool bought) {
  purchases_.push_back({.item = item, .price = price_, .balance = Balance(), .bought = bought});
}

bool Autoplay::TapWhenSteady(std::string_view name) {
  return TapWhenSteady(Control(name));
}

bool Autoplay::TapWhenSteady(const engine::Component* control) {
  if (waitFrames_ > 0) {
    // Tapped: give the game time to answer before tapping again.
    if (engine::Time::unscaledTimeAsDouble() - stepStart_ < kRetrySeconds * waitFrames_) {
      return false;
    }
  }
  if (control == nullptr) {
    steadyFrames_ = 0;
    return false;
  }
  const engine::UiFrame frame = engine::RectTransform::FrameOf(control->transform());
  const glm::vec4 point = frame.toCanvas * glm::vec4(frame.rect.center(), 0.0f, 1.0f);
  const engine::Canvas* canvas = engine::Canvas::RootOf(control->transform());
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  const glm::vec2 centre = glm::vec2(point.x, point.y) * scale;
  if (!Steady(glm::vec3(centre, 0.0f), kSettleFrames)) {
    return false;
  }
  Tap(centre);
  ++waitFrames_;
  return true;
}

void Autoplay::Tap(glm::vec2 at) {
  // Down in this frame and up in the next: Press now, and Release when the next poll comes.
  Press(at);
  pendingRelease_ = true;
}

void Autoplay::Press(glm::vec2 at) {
  finger_ = at;
  pressed_ = true;
  out_->push_back(InputEvent::Pointer(InputEvent::Type::TouchDown, 0, at));
}

void Autoplay::MoveTo(glm::vec2 at) {
  finger_ = at;
  out_->push_back(InputEvent::Pointer(InputEvent::Type::TouchMove, 0, at));
}

void Autoplay::Release() {
  if (!pressed_) {
    return;
  }
  pressed_ = false;
  out_->push_back(InputEvent::Pointer(InputEvent::Type::TouchUp, 0, finger_));
}

glm::vec2 Autoplay::Picture() {
  const engine::Camera* camera = engine::Camera::main();
  return camera != nullptr ? camera->pixelSize() : Touches();
}

glm::vec2 Autoplay::Touches() {
  return {static_cast<float>(engine::Input::screenWidth()),
          static_cast<float>(engine::Input::screenHeight())};
}

std::optional<glm::vec2> Autoplay::OnScreen(glm::vec3 world) {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) {
    return std::nullopt;
  }
  const glm::vec3 point = camera->WorldToScreenPoint(world);
  if (!(point.z > 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.y)) {
    return std::nullopt;
  }
  return glm::vec2(point.x, point.y);
}

bool Autoplay::Steady(glm::vec3 value, int frames) {
  if (steadyFrames_ == 0 || glm::length(value - steadyValue_) > 1e-4f) {
    steadyValue_ = value;
    steadyFrames_ = 1;
    return false;
  }
  return ++steadyFrames_ >= frames;
}
