/*
 * Plays the scoring screen for a carved pencil and pays what it earned. Intro builds one timeline
 * that counts the cutter bonus, fills the quality bar, lights the stars and shows the title; its
 * last step sets the enabled flag, which serves as the input lock. Retry and Finish both go
 * through Leave, which takes that lock, and after a pass they run Earning before moving on.
 * thresholdIndex joins the two halves: the bar counts crossed marks in it, and Earning sends off
 * that many stars. Update turns the pencil with the pointer.
 */
#include "progression/FinishStage.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "crafting/Cutter.h"
#include "crafting/Effect.h"
#include "crafting/Pencil.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SmoothDamp.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/L10n.h"
#include "game/Set.h"
#include "game/Viewer.h"
#include "progression/AdButton.h"
#include "progression/Badge.h"
#include "progression/Badges.h"

namespace {

constexpr glm::vec3 kUpright{0.0f, 0.0f, 90.0f};  // the pencil stands upright, tip up
constexpr float kPencilTime = 1.0f;
constexpr float kPhaseStart = 1.0f;  // the first phase icon leaves when the pencil has arrived
// Delay between two icons: with three cutters they leave at 1.0, 1.2 and 1.4 s and land
// kPhaseFlight later, at 1.5, 1.7 and 1.9 s.
constexpr float kPhaseStep = 0.2f;
constexpr float kPhaseFlight = 0.5f;
constexpr int kPhaseBonus = 50;  // money per cutter, paid at a perfect score
// Alpha of the bonus label while the bonus is still only a prospect; ShowSuccess fades it to 1
// from the third mark up.
constexpr float kDimmed = 0.25f;
constexpr float kFillTime = 1.25f;
constexpr float kPopTime = 0.5f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseTime = 1.0f;
constexpr float kPayInterval = 0.25f;
constexpr float kStarStep = 0.2f;
constexpr float kStarFlight = 0.5f;
// Time between paying the extra money and hiding its offer; the stage stays locked for that long.
constexpr float kFactorHide = 0.5f;
constexpr glm::vec3 kPuffOffset{0.0f, 5.0f, -3.0f};
constexpr float kSendAway = 80.0f;  // how far a failed pencil rises out of view
constexpr float kTurnSmoothTime = 0.5f;
constexpr int kFactorBase = 400;
constexpr int kFactorPerCutter = 200;

// Switches the whole object of a linked component on or off. An empty link is skipped, so callers
// need no check for optional parts of the screen.
template <class T>
void Show(const engine::Ref<T>& link, bool show) {
  if (T* component = link.Get()) {
    component->gameObject().SetActive(show);
  }
}

void SetText(const engine::Ref<engine::Text>& link, const std::string& value) {
  if (engine::Text* text = link.Get()) {
    text->text = value;
  }
}

std::string Money(int value) {
  return L10n::T("$") + std::to_string(value);
}

// World position from which paid money flies. It reads the transform alone, so a label that was
// just hidden still gives its place; an empty link gives the origin.
glm::vec3 PositionOf(const engine::Ref<engine::Text>& link) {
  const engine::Text* text = link.Get();
  return text != nullptr ? text->transform().position() : glm::vec3(0.0f);
}

// Scales from nothing to full size with a little overshoot.
void Pop(engine::Transform& transform) {
  transform.SetLocalScale(glm::vec3(0.0f));
  engine::Tweens::Scale(transform, 1.0f, kPopTime).SetEase(engine::Ease::OutBack);
}

void Punch(engine::Transform& transform, float punch, float duration) {
  engine::Tweens::PunchScale(transform, glm::vec3(punch), duration, 10, 1.0f);
}

// Runs the call on the shared effects object, or does nothing when there is none, so sound and
// particles never decide whether the game logic goes on.
template <class F>
void WithEffect(F&& call) {
  if (Effect* effects = BasicBehaviour::effect.Get()) {
    call(*effects);
  }
}

void Click() {
  WithEffect([](Effect& e) { e.Click(); });
}

int CutterCount() {
  const Pencil* current = BasicBehaviour::pencil.Get();
  return current != nullptr ? static_cast<int>(current->cutters.size()) : 0;
}

// Without a pencil the score is 0, which fails against any positive pass mark.
int Score() {
  const Pencil* current = BasicBehaviour::pencil.Get();
  return current != nullptr ? current->score : 0;
}

}  // namespace

FinishStage::FinishStage() {
  AddFrameCalls(engine::FrameCalls::Update);
}

// Returns a reference, so the fallback for a missing controller or panel is a static empty vector
// that outlives the call. Callers must check the size before indexing.
const std::vector<int>& FinishStage::thresholds() const {
  static const std::vector<int> none;
  const Game* controller = game();
  const Badges* collection = controller != nullptr ? controller->badges.Get() : nullptr;
  return collection != nullptr ? collection->thresholds : none;
}

// With no marks at all the pass mark counts as 0, so a score of 0 passes. With marks 60, 80 and
// 95, 59 fails and 60 passes.
bool FinishStage::Passed() const {
  const std::vector<int>& marks = thresholds();
  return Score() >= (marks.empty() ? 0 : marks[0]);
}

void FinishStage::Initialize() {
  gameObject().SetActive(false);
}

// Resets everything an earlier run may have changed, then builds the timeline. The score has to be
// computed before the timeline is built, because the branches below and the bar's target read it
// at once and not when their step plays.
void FinishStage::Intro() {
  SetEnabled(false);
  if (Viewer* camera = viewer()) {
    camera->SetMode(ViewerMode::Finish);
  }
  gameObject().SetActive(true);
  Pencil* current = pencil.Get();
  if (current != nullptr) {
    current->ToggleTarget(false);
    current->ComputeScore();
  }
  Show(perfectTitle, false);
  Show(title, false);
  Show(repair, false);
  Show(factor, false);
  // Earning hides the original stars and QualityStep recolours them, so both are undone here.
  // colors[0] is the unlit colour; colors[k] is used once k marks are crossed.
  for (const auto& link : stars) {
    if (engine::Image* star = link.Get()) {
      star->gameObject().SetActive(true);
      if (!colors.empty()) {
        star->color = colors[0];
      }
    }
  }
  const int n = CutterCount();
  if (engine::Slider* bar = qualityBar.Get()) {
    bar->SetValue(0.0f);
  }
  Show(moneyText, true);
  SetText(moneyText, Money(0));
  Show(bonusText, true);
  SetText(bonusText, Money(0));
  if (engine::Text* bonus = bonusText.Get()) {
    bonus->color.w = kDimmed;
  }
  Show(factorText, true);
  SetText(factorText, "+" + Money(GetFactorValue()));
  // One icon per cutter, as far as there are icons. The image is enabled again because each
  // landing in an earlier run switched it off.
  for (std::size_t i = 0; i < phases.size(); ++i) {
    if (engine::Image* icon = phases[i].Get()) {
      icon->gameObject().SetActive(static_cast<int>(i) < n);
      icon->SetEnabled(true);
    }
  }
  // The row must be on to put icons that flew away back in their places. It goes off again before
  // they fly, since a running layout would fight the move.
  if (engine::HorizontalLayoutGroup* row = layout.Get()) {
    row->SetEnabled(true);
  }

  // The steps run long after this method returns, when the stage may be gone. Each one therefore
  // holds a Ref and looks the stage up again.
  const engine::Ref<FinishStage> self(*this);
  engine::Sequence seq = engine::Tweens::NewSequence();
  if (current != nullptr) {
    engine::Transform& held = current->transform();
    seq.Append(engine::Tweens::Move(held, pencilPosition, kPencilTime));
    seq.Join(engine::Tweens::Rotate(held, kUpright, kPencilTime));
  }
  seq.AppendCallback([self] {
    const FinishStage* stage = self.Get();
    if (engine::HorizontalLayoutGroup* row = stage != nullptr ? stage->layout.Get() : nullptr) {
      row->SetEnabled(false);
    }
  });
  // Index of the next icon to land, and after each landing the number landed. The callbacks count
  // with it instead of capturing i, which works because they fire in order, 0.2 s apart.
  currentPhase = 0;
  engine::Text* bonusTarget = bonusText.Get();
  for (int i = 0; i < n; ++i) {
    const float c = kPhaseStep * static_cast<float>(i);
    engine::Image* icon = i < static_cast<int>(phases.size()) ? phases[i].Get() : nullptr;
    if (icon != nullptr && bonusTarget != nullptr) {
      // Aimed when it leaves: until the row is switched off its layout still places the icon.
      const engine::Ref<engine::Transform> flying(icon->transform());
      const engine::Ref<engine::Transform> onto(bonusTarget->transform());
      seq.InsertCallback(kPhaseStart + c, [flying, onto] {
        engine::Transform* from = flying.Get();
        const engine::Transform* to = onto.Get();
        if (from != nullptr && to != nullptr) {
          engine::Tweens::LocalMove(*from, engine::RectTransform::LocalPositionOver(*from, *to),
                                    kPhaseFlight);
        }
      });
    }
    // The label's punch and the landing callback share one time, so the number changes as the
    // label jumps. Both are added even when a cutter has no icon, so the bonus still counts up in
    // full.
    if (engine::Text* bonus = bonusText.Get()) {
      seq.Insert(kPhaseStart + kPhaseFlight + c,
                 engine::Tweens::PunchScale(bonus->transform(), glm::vec3(0.2f), 0.2f, 10, 1.0f));
    }
    seq.InsertCallback(kPhaseStart + kPhaseFlight + c, [self] {
      FinishStage* stage = self.Get();
      if (stage == nullptr) {
        return;
      }
      const std::size_t phase = static_cast<std::size_t>(stage->currentPhase);
      if (engine::Image* landed =
              phase < stage->phases.size() ? stage->phases[phase].Get() : nullptr) {
        landed->SetEnabled(false);
      }
      ++stage->currentPhase;
      // Three cutters show 50, 100 and 150. This only changes the label; the money itself is paid
      // in Earning.
      SetText(stage->bonusText, Money(kPhaseBonus * stage->currentPhase));
      WithEffect([](Effect& e) { e.Money(); });
    });
  }
  const int score = Score();
  // At a score of 0 the bar has nothing to fill, so its step is left out.
  if (score >= 1) {
    ShowQuality(seq);
  }
  if (!Passed()) {
    seq.AppendCallback([self] {
      FinishStage* stage = self.Get();
      engine::Text* text = stage != nullptr ? stage->title.Get() : nullptr;
      if (text == nullptr) {
        return;
      }
      text->gameObject().SetActive(true);
      text->text = L10n::T("Failed");
      Pop(text->transform());
    });
  } else {
    ShowSuccess(seq);
  }
  seq.AppendCallback([self] {
    FinishStage* stage = self.Get();
    if (stage == nullptr) {
      return;
    }
    // From here on Leave accepts a press. Setting the flag earlier would let Retry or Finish start
    // while the timeline is still counting.
    stage->SetEnabled(true);
    // Repair is offered after a fail and after a pass alike, as long as the score can still rise
    // to 100.
    if (Score() < 100) {
      stage->ShowRepair();
    }
    // The extra-money offer waits for the whole count and only follows a pass. It comes with the
    // enabled flag: its reward re-enables the stage, which must not happen mid-timeline.
    if (stage->Passed()) {
      if (AdButton* offer = stage->factor.Get()) {
        offer->gameObject().SetActive(true);
        engine::Tweens::Kill(offer->transform());
        Pop(offer->transform());
      }
    }
  });
}

void FinishStage::ShowRepair() {
  AdButton* offer = repair.Get();
  if (offer == nullptr) {
    return;
  }
  offer->gameObject().SetActive(true);
  engine::Transform& transform = offer->transform();
  // A pulse from an earlier offer loops without end and would keep writing the scale against the
  // new pop, so it is stopped first.
  engine::Tweens::Kill(transform);
  transform.SetLocalScale(glm::vec3(0.0f));
  const engine::Ref<engine::Transform> pulsing(transform);
  engine::Tweens::Scale(transform, 1.0f, kPopTime)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([pulsing] {
        if (engine::Transform* t = pulsing.Get()) {
          // Swings between full size and 1.1 until something kills it; OnDisable does so when the
          // stage goes away.
          engine::Tweens::Scale(*t, kPulseScale, kPulseTime)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Yoyo);
        }
      });
}

// Appends the filling of the bar and starts the mark count again from 0. Without a bar no mark is
// ever counted, so Earning later sends off no stars.
void FinishStage::ShowQuality(engine::Sequence& seq) {
  thresholdIndex = 0;
  engine::Slider* bar = qualityBar.Get();
  if (bar == nullptr) {
    return;
  }
  const engine::Ref<FinishStage> self(*this);
  const engine::Ref<engine::Slider> fill(*bar);
  // The bar runs from 0 to 1, so a score of 85 fills it to 0.85, and each update hands the current
  // value back as whole points. Rounding keeps a float just under a whole number from losing a
  // point.
  seq.Append(engine::Tweens::Value(*bar, static_cast<float>(Score()) / 100.0f, kFillTime)
                 .SetEase(engine::Ease::OutCubic)
                 .OnUpdate([self, fill] {
                   FinishStage* stage = self.Get();
                   const engine::Slider* filled = fill.Get();
                   if (stage != nullptr && filled != nullptr) {
                     stage->QualityStep(engine::RoundToInt(filled->value() * 100.0f));
                   }
                 }));
}

// Called on each update of the bar with the points shown so far. It crosses at most one mark per
// call: with marks 60, 80 and 95, a jump from 55 to 82 lights the first star now and the second on
// the next update.
void FinishStage::QualityStep(int a) {
  const std::vector<int>& marks = thresholds();
  if (thresholdIndex < static_cast<int>(marks.size()) && a >= marks[thresholdIndex]) {
    WithEffect([](Effect& e) {
      e.Money();
      e.Star();
    });
    const std::size_t lit = static_cast<std::size_t>(thresholdIndex) + 1;
    // All stars lit so far take the colour of the newest level, not just the new one: at the
    // second mark stars 0 and 1 both get colors[2].
    for (std::size_t j = 0; j < std::min(lit, stars.size()); ++j) {
      engine::Image* star = stars[j].Get();
      if (star == nullptr) {
        continue;
      }
      if (lit < colors.size()) {
        star->color = colors[lit];
      }
      engine::Transform& transform = star->transform();
      // A punch still running from the previous mark would leave the star at a scale in between,
      // and the new punch would start from there. Hence the kill and the reset to full size.
      engine::Tweens::Kill(transform);
      transform.SetLocalScale(glm::vec3(1.0f));
      Punch(transform, 1.0f, 0.25f);
    }
    ++thresholdIndex;
  }
  // One point is worth one unit of money, so the label can show the running score; Earning pays
  // the same amount.
  SetText(moneyText, Money(a));
  WithEffect([](Effect& e) { e.LightVibro(); });
}

// Appends the celebration to a timeline that Intro or Repair has begun. The confetti and titles
// read the score when they play, while the badge is created right now.
void FinishStage::ShowSuccess(engine::Sequence& seq) {
  const engine::Ref<FinishStage> self(*this);
  seq.AppendCallback([self] {
    const FinishStage* stage = self.Get();
    if (stage == nullptr) {
      return;
    }
    const std::vector<int>& marks = stage->thresholds();
    const int score = Score();
    // A missing mark counts as 101, out of reach of a score of 100. With marks 60, 80 and 95, a 97
    // gives gold, 85 silver and 70 copper; with a single mark every pass gives copper.
    const auto mark = [&marks](std::size_t k) { return k < marks.size() ? marks[k] : 101; };
    WithEffect([&](Effect& e) {
      if (score >= mark(2)) {
        e.ConfettiGold();
      } else if (score < mark(1)) {
        e.ConfettiCopper();
      } else {
        e.ConfettiSilver();
      }
    });
  });
  seq.AppendCallback([self] {
    const FinishStage* stage = self.Get();
    if (stage == nullptr) {
      return;
    }
    const std::vector<int>& marks = stage->thresholds();
    if (marks.size() > 2 && Score() >= marks[2]) {
      if (engine::Text* bonus = stage->bonusText.Get()) {
        Punch(bonus->transform(), 0.5f, 0.25f);
        engine::Tweens::Fade(*bonus, 1.0f, 0.25f);
      }
      if (engine::Text* perfect = stage->perfectTitle.Get()) {
        perfect->gameObject().SetActive(true);
        Pop(perfect->transform());
      }
    }
    WithEffect([](Effect& e) { e.GlowShow(); });
    engine::Text* text = stage->title.Get();
    const Pencil* current = pencil.Get();
    if (text != nullptr) {
      text->gameObject().SetActive(true);
      text->text = current != nullptr ? L10n::T(current->gameObject().name()) : std::string();
      Pop(text->transform());
    }
  });
  Pencil* current = pencil.Get();
  if (current == nullptr) {
    return;
  }
  current->badgeIndex = Data::badge();
  current->CreateBadge();
  if (Badge* shown = current->badge.Get()) {
    engine::Transform& transform = shown->transform();
    // The badge already exists while earlier steps play, so it is shrunk to nothing until its
    // turn. Its own scale is kept first: with s = 0.5 it grows from 0 to 1.0 and then settles at
    // 0.5.
    const float s = transform.localScale().x;
    transform.SetLocalScale(glm::vec3(0.0f));
    seq.Append(engine::Tweens::Scale(transform, 2.0f * s, kPopTime).SetEase(engine::Ease::OutBack));
    seq.Append(engine::Tweens::Scale(transform, s, kPopTime));
  }
}

// 400 plus 200 per cutter: three cutters give 1000, and no pencil gives 400. Intro's label and
// GetFactor's payment both use it, so the sum shown is the sum paid.
int FinishStage::GetFactorValue() const {
  return kFactorBase + kFactorPerCutter * CutterCount();
}

// Pays the extra money. The lock is held until the offer is hidden, so the player cannot leave in
// the middle of the payment.
void FinishStage::GetFactor() {
  SetEnabled(false);
  if (Game* controller = game()) {
    controller->AddMoney(PositionOf(factorText), GetFactorValue());
  }
  Show(factorText, false);
  const engine::Ref<FinishStage> self(*this);
  engine::Tweens::NewSequence().AppendInterval(kFactorHide).AppendCallback([self] {
    if (FinishStage* stage = self.Get()) {
      Show(stage->factor, false);
      stage->SetEnabled(true);
    }
  });
}

// Replaces the carving by the model pencil's state, raises the score to 100 and plays the quality
// and success steps again. Each way out must give the lock back, or the stage would stay deaf to
// Retry and Finish.
void FinishStage::Repair() {
  SetEnabled(false);
  Show(repair, false);
  Pencil* current = pencil.Get();
  const Game* controller = game();
  if (current == nullptr || controller == nullptr) {
    SetEnabled(true);
    return;
  }
  current->transform().SetEulerAngles(kUpright);
  const auto& sets = controller->sets();
  // The leading :: is needed because inside this class Set names the method. Both indices are
  // checked against their lists, and without a match the pencil keeps its shape but still gets the
  // full score.
  const ::Set* shown = Data::set() >= 0 && Data::set() < static_cast<int>(sets.size())
                           ? sets[static_cast<std::size_t>(Data::set())].Get()
                           : nullptr;
  const Pencil* model = shown != nullptr && Data::pencil() >= 0 &&
                                Data::pencil() < static_cast<int>(shown->pencils.size())
                            ? shown->pencils[static_cast<std::size_t>(Data::pencil())].Get()
                            : nullptr;
  if (model != nullptr) {
    current->Prepare(*model, false);
  }
  // Has to come before ShowQuality, which reads the score while it builds the bar's tween.
  current->score = 100;
  const glm::vec3 at = current->transform().position() + kPuffOffset;
  WithEffect([at](Effect& e) { e.Puff(at); });
  Show(title, false);

  const engine::Ref<FinishStage> self(*this);
  engine::Sequence seq = engine::Tweens::NewSequence();
  seq.Append(engine::Tweens::PunchScale(current->transform(), glm::vec3(0.2f), 0.25f, 10, 1.0f));
  seq.AppendInterval(0.25f);
  // The mark count restarts while the bar still stands at the old score. Coming from 70, the first
  // update crosses the 60 mark at once, and 80 and 95 follow as the bar rises.
  ShowQuality(seq);
  ShowSuccess(seq);
  seq.AppendCallback([self] {
    if (FinishStage* stage = self.Get()) {
      stage->SetEnabled(true);
    }
  });
}

// A failed pencil is retried at once. A passed one is saved and paid first, and the retry waits at
// the end of that timeline.
void FinishStage::Retry() {
  if (!Leave()) {
    return;
  }
  const engine::Ref<FinishStage> self(*this);
  const auto retry = [self] {
    FinishStage* stage = self.Get();
    if (stage == nullptr) {
      return;
    }
    stage->gameObject().SetActive(false);
    if (Game* controller = stage->game()) {
      controller->Retry();
    }
  };
  if (!Passed()) {
    retry();
    return;
  }
  Earning().AppendCallback(retry);
}

// After a fail the pencil is thrown away and the controller goes back through Set; after a pass
// the earnings play out and Outro moves on.
void FinishStage::Finish() {
  if (!Leave()) {
    return;
  }
  if (!Passed()) {
    Set();
    return;
  }
  const engine::Ref<FinishStage> self(*this);
  Earning().AppendCallback([self] {
    if (FinishStage* stage = self.Get()) {
      stage->Outro();
    }
  });
}

// The gate for both exits. It refuses while the stage is locked and takes the lock itself, so a
// double press pays only once. The caller must stop on false.
bool FinishStage::Leave() {
  if (!enabled()) {
    return false;
  }
  Click();
  SetEnabled(false);
  WithEffect([](Effect& e) { e.GlowHide(); });
  return true;
}

// Saves the pencil, then returns the timeline of payments so that the caller can append what
// follows. Score and cutter count are read now and captured, so later changes to the pencil do not
// alter the payment.
engine::Sequence FinishStage::Earning() {
  Pencil* current = pencil.Get();
  const int score = Score();
  const int n = CutterCount();
  if (current != nullptr) {
    // The file first: a game killed in between then finds a carving it does not count yet,
    // never a finished pencil with nothing to show.
    current->Write();
    current->SetUnlocked(true);
    engine::Transform& held = current->transform();
    // Stops whatever still moves the pencil, so that turning it upright is the only tween on it.
    engine::Tweens::Kill(held);
    engine::Tweens::Rotate(held, kUpright, kPencilTime);
  }

  const engine::Ref<FinishStage> self(*this);
  engine::Sequence seq = engine::Tweens::NewSequence();
  seq.AppendCallback([self, score] {
    FinishStage* stage = self.Get();
    if (stage == nullptr) {
      return;
    }
    Show(stage->moneyText, false);
    if (Game* controller = stage->game()) {
      controller->AddMoney(PositionOf(stage->moneyText), score);
    }
  });
  seq.AppendInterval(kPayInterval);
  // The cutter bonus is paid at exactly 100: three cutters add 150 to the 100 for the score.
  if (score == 100) {
    seq.AppendCallback([self, n] {
      FinishStage* stage = self.Get();
      if (stage == nullptr) {
        return;
      }
      Show(stage->bonusText, false);
      if (Game* controller = stage->game()) {
        controller->AddMoney(PositionOf(stage->bonusText), kPhaseBonus * n);
      }
    });
    seq.AppendInterval(kPayInterval);
  }

  // The stars start 0.25 s after the last payment interval ends. At 100 the payments take 0.5 s
  // and three stars leave at 0.75, 0.95 and 1.15 s; otherwise they take 0.25 s and the first star
  // leaves at 0.5 s.
  const float t0 = score == 100 ? 0.75f : 0.5f;
  const Game* controller = game();
  const engine::Image* meter = controller != nullptr ? controller->misteryIcon.Get() : nullptr;
  // Marks and stars are separate lists, so the smaller count limits the loop.
  const int earned = std::min(thresholdIndex, static_cast<int>(stars.size()));
  for (int i = 0; i < earned; ++i) {
    engine::Image* original = stars[static_cast<std::size_t>(i)].Get();
    if (original == nullptr) {
      continue;
    }
    // A copy flies and is destroyed on landing, while the original stays hidden in its place for
    // the next Intro. Sharing the parent lets the copy start exactly where the original stood.
    engine::Image& star = engine::Instantiate(*original, original->transform().parent());
    original->gameObject().SetActive(false);
    const engine::Ref<engine::GameObject> flying(star.gameObject());
    const engine::Ref<FinishStage> owner(*this);
    const glm::vec3 target = meter != nullptr ? engine::RectTransform::LocalPositionOver(
                                                    star.transform(), meter->transform())
                                              : star.transform().localPosition();
    seq.Insert(t0 + kStarStep * static_cast<float>(i),
               engine::Tweens::LocalMove(star.transform(), target, kStarFlight)
                   .OnComplete([flying, owner] {
                     WithEffect([](Effect& e) { e.Money(); });
                     if (engine::GameObject* object = flying.Get()) {
                       engine::Destroy(*object);
                     }
                     // Each star counts as it lands, so the meter climbs one by one. The progress
                     // is stored even if the stage is gone by then; only the refresh of the meter
                     // is skipped.
                     Data::SetMistery(Data::mistery() + 1);
                     const FinishStage* stage = owner.Get();
                     if (Game* g = stage != nullptr ? stage->game() : nullptr) {
                       g->UpdateMistery();
                     }
                   }));
  }
  return seq;
}

void FinishStage::Outro() {
  gameObject().SetActive(false);
  if (Game* controller = game()) {
    controller->Next();
  }
}

// Sends the failed pencil up out of view and hands over to the controller without waiting for the
// flight.
void FinishStage::Set() {
  gameObject().SetActive(false);
  if (Pencil* current = pencil.Get()) {
    // The shared pencil link is cleared below while the old pencil is still flying, so the tween
    // needs its own Ref to destroy it at the end.
    const engine::Ref<engine::GameObject> oldPencil(current->gameObject());
    engine::Tweens::MoveBy(current->transform(), glm::vec3(0.0f, kSendAway, 0.0f), kPencilTime)
        .OnComplete([oldPencil] {
          if (engine::GameObject* object = oldPencil.Get()) {
            engine::Destroy(*object);
          }
        });
  }
  // Cleared before the controller's Set, so nothing called from there takes the departing pencil
  // for the current one.
  pencil = nullptr;
  if (Game* controller = game()) {
    controller->Set();
  }
}

// Puts the stage away without saving or paying anything.
void FinishStage::ResetProgress() {
  SetEnabled(false);
  gameObject().SetActive(false);
  WithEffect([](Effect& e) { e.GlowHide(); });
  if (Pencil* current = pencil.Get()) {
    engine::Tweens::Kill(current->transform());
  }
}

// Takes a fresh pointer position. If the button is already down at this moment, Update sees no
// press, and the first drag would otherwise be measured from an old point.
void FinishStage::OnEnable() {
  if (Game* controller = game()) {
    point = controller->GetPoint(pencilPosition.z, true);
  }
}

void FinishStage::OnDisable() {
  if (AdButton* offer = repair.Get()) {
    engine::Tweens::Kill(offer->transform());
  }
}

// Turns the pencil with a horizontal drag and lets it spin on after release. A selected UI control
// suspends both, so using the interface does not turn the pencil.
void FinishStage::Update() {
  if (engine::EventSystem::currentSelectedGameObject() != nullptr) {
    return;
  }
  Pencil* current = pencil.Get();
  Game* controller = game();
  if (current == nullptr || controller == nullptr) {
    return;
  }
  engine::Transform& held = current->transform();
  glm::vec3 angles = held.eulerAngles();
  const float dt = engine::Time::deltaTime();
  if (engine::Input::GetMouseButtonDown(0)) {
    point = controller->GetPoint(pencilPosition.z, true);
  }
  if (engine::Input::GetMouseButton(0)) {
    const glm::vec3 p = controller->GetPoint(pencilPosition.z, false);
    const glm::vec3 d = p - point;
    point = p;
    // Treats the drag as an arc on a circle of radius 2 and converts it to degrees: moving 1 unit
    // to the right turns the pencil by about -28.6.
    const float b = d.x * 0.5f / std::numbers::pi_v<float> * 180.0f;
    // A frame of zero length would divide by zero. Only the latest frame sets the speed, so
    // holding still before letting go leaves no spin.
    if (dt > 0.0f) {
      turnVelocity = -b / dt;
    }
    angles.y -= b;
  } else {
    // After release the speed eases towards 0. turnAcceleration carries the damping state from
    // frame to frame and must therefore remain a member.
    turnVelocity = engine::SmoothDamp(turnVelocity, 0.0f, turnAcceleration, kTurnSmoothTime,
                                      engine::kInfinity, dt);
    angles.y += turnVelocity * dt;
  }
  held.SetEulerAngles(angles);
}
