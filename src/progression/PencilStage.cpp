/*
 * Lets the player choose a pencil shape by turning a ring of blanks. The ring's angle about the
 * vertical axis decides the shape: Update and RollTo round it to a slot and pass it to
 * ChangeShape, which saves it in Data::shape(), raises that blank and refreshes the buttons. Intro
 * brings the ring down and unlocks input at its end; Select leads to Outro, which dresses the held
 * pencil as the chosen blank and moves the game on. The enabled flag is the input lock, held
 * through animations and payments.
 */
#include "progression/PencilStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include "game/Accessibility.h"

#include "crafting/Effect.h"
#include "crafting/Pencil.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SmoothDamp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/L10n.h"
#include "game/Set.h"
#include "game/Viewer.h"
#include "progression/AdButton.h"
#include "progression/Analytics.h"

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr float kRingLift = 60.0f;    // how far above its place the ring waits out of view
constexpr float kRingTime = 1.0f;     // seconds of the ring's moves and of Select's roll back
constexpr float kRaised = 2.5f;       // local height of the blank under the pointer
constexpr float kRaiseTime = 0.25f;   // seconds of a blank rising or sinking; also per rolled slot
constexpr float kSmoothTime = 0.5f;   // of the snap and of the fling's slowing down
constexpr float kSnapSpeed = 10.0f;   // degrees per second below which a released ring snaps
constexpr int kShown = 5;             // blanks closer than this to the pointer are shown
constexpr int kShowReach = 6;         // blanks up to this far are hidden, farther ones untouched
constexpr float kMoneyDelay = 0.75f;  // the money offer's label comes back after the flight
// Where a paid price flies to from the balance, in the space of the balance's parent.
constexpr glm::vec3 kPurchaseTarget{0.0f, 115.0f, 0.0f};

template <class T>
void Show(const engine::Ref<T>& link, bool show) {
  if (T* component = link.Get()) {
    component->gameObject().SetActive(show);
  }
}

void Click() {
  if (Effect* effects = BasicBehaviour::effect.Get()) {
    effects->Click();
  }
}

// Moves the blank up or down in the ring's space; any earlier move of it stops first.
void MoveToHeight(Pencil& blank, float height) {
  engine::Transform& transform = blank.transform();
  engine::Tweens::Kill(transform);
  const engine::Ref<engine::Transform> t(transform);
  // Just y is tweened, and the position is read afresh at each step, so x and z keep what others
  // write. SetTarget ties the tween to the transform, which is how the Kill above finds it next
  // time.
  engine::Tweens::To([t] { return t.Get()->localPosition().y; },
                     [t](float y) {
                       engine::Transform& pose = *t.Get();
                       glm::vec3 position = pose.localPosition();
                       position.y = y;
                       pose.SetLocalPosition(position);
                     },
                     height, kRaiseTime)
      .SetTarget(transform);
}

}  // namespace

PencilStage::PencilStage() {
  AddFrameCalls(engine::FrameCalls::Update);
}

// The price depends on the set, not on the colour, through the integer division: set 0 costs 200,
// set 1 costs 400, and from set 4 on (200 × 4 + 200) the cap of 1000 holds.
int PencilStage::Cost(int shape) {
  return std::min(200 * (shape / colorsPerSet) + 200, 1000);
}

bool PencilStage::Unlocked(int shape) const {
  if (shape == 0) {
    return true;
  }
  // The first variant of a set is not sold. It opens once another variant of its set is unlocked
  // or the set before is complete, and otherwise falls through to the saved flag like the rest.
  if (shape % colorsPerSet == 0) {
    if (const Game* controller = game()) {
      const auto& sets = controller->sets();
      // An index outside the list gives null, so the first set, which has none before it, needs no
      // special case.
      const auto setAt = [&sets](int index) -> const ::Set* {
        return index >= 0 && index < static_cast<int>(sets.size())
                   ? sets[static_cast<std::size_t>(index)].Get()
                   : nullptr;
      };
      const ::Set* own = setAt(shape / colorsPerSet);
      const ::Set* before = setAt(shape / colorsPerSet - 1);
      if ((own != nullptr && own->anyUnlocked()) || (before != nullptr && before->allUnlocked())) {
        return true;
      }
    }
  }
  return Data::GetBoolean(Data::PencilShapeKey(shape), false);
}

// Writes the saved flag alone. The query above looks at the sets first, so a set's first variant
// can still read as unlocked after false is stored.
void PencilStage::Unlocked(int shape, bool value) {
  Data::SetBoolean(Data::PencilShapeKey(shape), value);
}

void PencilStage::Initialize() {
  gameObject().SetActive(false);
  for (const auto& blank : pencils) {
    Show(blank, false);
  }
  if (engine::Transform* ring = pencilsParent.Get()) {
    ring->gameObject().SetActive(false);
  }
  const Game* controller = game();
  // Label j belongs to shape j. A set's first variant names its set instead of a price, since
  // Unlock refuses to sell it; with no set found, the label keeps its text.
  for (std::size_t j = 0; j < costs.size(); ++j) {
    engine::WorldText* label = costs[j].Get();
    if (label == nullptr) {
      continue;
    }
    const int shape = static_cast<int>(j);
    if (shape % colorsPerSet != 0) {
      // Built from the price rather than by replacing the sign, so a second start-up (after a
      // progress reset) does not translate a translated sign again.
      label->text = L10n::T("$") + std::to_string(Cost(shape));
    } else if (controller != nullptr) {
      const auto setIndex = static_cast<std::size_t>(shape / colorsPerSet);
      if (setIndex < controller->sets().size()) {
        if (const ::Set* owner = controller->sets()[setIndex].Get()) {
          label->text = L10n::T("unlock") + " " + L10n::T(owner->gameObject().name());
        }
      }
    }
    label->gameObject().SetActive(!Unlocked(shape));
  }
}

void PencilStage::Intro(bool retry) {
  SetEnabled(false);
  gameObject().SetActive(true);
  if (Viewer* camera = viewer()) {
    camera->SetMode(ViewerMode::Pencil);
  }
  Show(unlockButton, false);
  Show(moneyButton, false);

  Pencil* current = pencil.Get();
  // An empty list would give -1 here, below the lower bound of the clamp. With 12 blanks, a saved
  // shape of 40 becomes 11.
  const int last = std::max(static_cast<int>(pencils.size()) - 1, 0);
  const int shape = engine::Clamp(current != nullptr ? current->shape : Data::shape(), 0, last);
  Data::SetShape(shape);
  if (Unlocked(shape) && static_cast<std::size_t>(shape) < costs.size()) {
    Show(costs[static_cast<std::size_t>(shape)], false);
  }

  // ShowPencils touches just the blanks near the chosen one, so those left visible around an
  // earlier choice have to be hidden here first.
  for (const auto& blank : pencils) {
    Show(blank, false);
  }
  ShowPencils();
  // The held pencil takes this blank's place until the two are swapped at the end of the ring's
  // descent.
  if (Pencil* blank = Blank(shape)) {
    blank->gameObject().SetActive(false);
  }

  ENGINE_ASSERT(pencilsParent.Get() != nullptr,
                "PencilStage::Intro: the stage has no ring; build the carousel with the content");
  engine::Transform* ring = pencilsParent.Get();
  ring->gameObject().SetActive(true);
  // The ring starts out of view but already turned to the shape, at `turn` degrees per slot: with
  // a turn of 30, shape 2 stands at 60.
  ring->SetPosition(RingCentre() + kRingLift * kUp);
  ring->SetLocalEulerAngles(glm::vec3(0.0f, turn * static_cast<float>(shape), 0.0f));

  const engine::Ref<PencilStage> self(*this);
  engine::Sequence intro = engine::Tweens::NewSequence();
  intro.Append(engine::Tweens::Move(*ring, RingCentre(), kRingTime));
  if (current != nullptr) {
    // The held pencil arrives at the raised blank's position in the same second as the ring, so
    // the swap in the next callback happens in place.
    engine::Transform& held = current->transform();
    intro.Join(engine::Tweens::LocalRotate(held, glm::vec3(0.0f, 0.0f, 90.0f), kRingTime));
    intro.Join(engine::Tweens::Move(held, pencilPosition + kRaised * kUp, kRingTime));
  }
  intro.AppendCallback([self] {
    PencilStage* stage = self.Get();
    if (stage == nullptr) {
      return;
    }
    if (Pencil* held = pencil.Get()) {
      held->gameObject().SetActive(false);
    }
    if (Pencil* blank = stage->Blank(Data::shape())) {
      blank->gameObject().SetActive(true);
      blank->transform().SetPosition(stage->pencilPosition + kRaised * kUp);
    }
    // The shape is already saved, so without force ChangeShape would return before raising the
    // blank and choosing the buttons. Force also skips the click sound.
    stage->ChangeShape(Data::shape(), true);
  });
  // A pencil never finished before rolls the ring on by its place in the set, so each pencil of a
  // set starts from its own colour.
  if (current != nullptr && !current->unlocked() && !retry) {
    // At shape 3 and place 2 the ring rolls to slot 5 in (2 + 1) × 0.25 = 0.75 s. Input stays
    // locked until this roll is over.
    const int place = Data::pencil();
    intro.Append(
        RollTo(static_cast<float>(shape + place), static_cast<float>(place + 1) * kRaiseTime));
  }
  intro.AppendCallback([self] {
    if (PencilStage* stage = self.Get()) {
      stage->SetEnabled(true);
    }
  });
}

void PencilStage::Outro() {
  gameObject().SetActive(false);
  LiftRing(RingCentre() + kRingLift * kUp);
  const int shape = Data::shape();
  Pencil* blank = Blank(shape);
  Pencil* current = pencil.Get();
  if (blank != nullptr && current != nullptr) {
    current->gameObject().SetActive(true);
    current->shape = shape;
    // The pose is copied while the blank is still raised. Lowering the blank first would drop the
    // pencil with it.
    current->transform().SetPosition(blank->transform().position());
    current->transform().SetRotation(blank->transform().rotation());
    current->Prepare(*blank, true);
  }
  if (blank != nullptr) {
    engine::Transform& transform = blank->transform();
    // A raise still in progress would go on writing y after the reset below.
    engine::Tweens::Kill(transform);
    glm::vec3 position = transform.localPosition();
    position.y = 0.0f;
    transform.SetLocalPosition(position);
    blank->gameObject().SetActive(false);
  }
  if (Game* controller = game()) {
    controller->Next();
  }
  Analytics::Event("Pencil:Select:" + std::to_string(shape));
}

void PencilStage::ResetProgress() {
  SetEnabled(false);
  gameObject().SetActive(false);
  // The lift starts from wherever the ring is now, as a reset can come at any moment; Intro places
  // it absolutely again, so the offset does not add up.
  if (const engine::Transform* ring = pencilsParent.Get()) {
    LiftRing(ring->position() + kRingLift * kUp);
  }
}

void PencilStage::OnEnable() {
  if (Game* controller = game()) {
    // Update measures a drag from `point`. Taking it anew here keeps pointer movement made during
    // the lock from turning the ring in one jump.
    point = controller->GetPoint(pencilPosition.z, true);
  }
}

void PencilStage::Update() {
  // While a UI element is selected the whole frame is skipped, so pressing a button does not also
  // drag the ring.
  if (engine::EventSystem::currentSelectedGameObject() != nullptr) {
    return;
  }
  engine::Transform* ring = pencilsParent.Get();
  Game* controller = game();
  if (ring == nullptr || controller == nullptr || pencils.empty()) {
    return;
  }
  glm::vec3 angles = ring->localEulerAngles();
  float y = angles.y;
  // The nearest slot wins: with a turn of 30, 44 degrees is slot 1 and 46 is slot 2. This uses the
  // angle before the current frame's drag is added.
  ChangeShape(engine::RoundToInt(y / turn), false);

  const float dt = engine::Time::deltaTime();
  if (engine::Input::GetMouseButtonDown(0)) {
    point = controller->GetPoint(pencilPosition.z, true);
  }
  if (engine::Input::GetMouseButton(0)) {
    const glm::vec3 p = controller->GetPoint(pencilPosition.z, false);
    const glm::vec3 d = p - point;
    point = p;
    // The drag rolls the ring's rim under the finger.
    const float b = d.x / radius / std::numbers::pi_v<float> * 180.0f;
    // A frame of zero length would divide by zero, so the last speed is kept. On release this
    // speed decides between the snap and the fling.
    if (dt > 0.0f) {
      turnVelocity = -b / dt;
    }
    y -= b;
  } else if (std::abs(turnVelocity) < kSnapSpeed) {
    // The angle variant takes the short way round, so 359 degrees settles on 0 through one degree.
    // turnVelocity doubles as the spring's state and carries over from the release.
    y = engine::SmoothDampAngle(y, turn * static_cast<float>(Data::shape()), turnVelocity,
                                kSmoothTime, engine::kInfinity, dt);
  } else {
    // The fling loses speed smoothly while the angle adds it up; once it is below 10 degrees per
    // second, the snap above takes over. turnAcceleration holds the damping state between frames.
    turnVelocity = engine::SmoothDamp(turnVelocity, 0.0f, turnAcceleration, kSmoothTime,
                                      engine::kInfinity, dt);
    y += turnVelocity * dt;
  }
  angles.y = y;
  ring->SetLocalEulerAngles(angles);
}

void PencilStage::ChangeShape(int shape, bool force) {
  if (pencils.empty()) {
    return;
  }
  // Clamped rather than wrapped, so a slot past either end counts as the end blank.
  shape = engine::Clamp(shape, 0, static_cast<int>(pencils.size()) - 1);
  if (shape == Data::shape() && !force) {
    return;
  }
  if (!force) {
    Click();
  }
  // The old blank is found through Data::shape(), so it has to be lowered before the new shape is
  // saved. On a forced call with the same shape, the raise below replaces this move.
  if (Pencil* old = Blank(Data::shape())) {
    MoveToHeight(*old, 0.0f);
  }
  Data::SetShape(shape);
  if (Pencil* chosen = Blank(shape)) {
    MoveToHeight(*chosen, kRaised);
  }
  // Both calls read Data::shape() and therefore come after SetShape.
  UpdateButtons();
  ShowPencils();
}

void PencilStage::ShowPencils() {
  const int count = static_cast<int>(pencils.size());
  if (count == 0) {
    return;
  }
  // Offsets -4 to 4 are shown, 5 and 6 on either side hidden. The hidden margin of two means that
  // a step of one or two slots leaves no blank visible behind it.
  for (int o = -kShowReach; o <= kShowReach; ++o) {
    // C++ keeps the sign in %, so count is added before the second one: with 20 blanks, shape 1
    // and offset -3, -2 becomes 18.
    const int index = ((Data::shape() + o) % count + count) % count;
    Show(pencils[static_cast<std::size_t>(index)], std::abs(o) < kShown);
  }
}

void PencilStage::UpdateButtons() {
  const int shape = Data::shape();
  if (Unlocked(shape) || shape % colorsPerSet == 0) {
    Show(unlockButton, false);
    Show(moneyButton, false);
    return;
  }
  // A variant on sale gets exactly one of the two buttons; a balance equal to the price is enough
  // to buy.
  const bool affordable = Data::money() >= Cost(shape);
  Show(unlockButton, affordable);
  Show(moneyButton, !affordable);
}

void PencilStage::Select() {
  if (!enabled()) {
    return;
  }
  // The lock is taken before anything else, so a second press during the roll returns at once. It
  // is not released here; the next Intro does that.
  SetEnabled(false);
  Click();
  const int shape = Data::shape();
  if (Unlocked(shape)) {
    Outro();
    return;
  }
  // Back to the nearest unlocked variant below; variant 0 always is, so the search ends.
  const int count = static_cast<int>(pencils.size());
  int target = shape;
  do {
    target = (target - 1 + count) % count;
  } while (target != shape && !Unlocked(target));
  const engine::Ref<PencilStage> self(*this);
  // The roll's updates carry Data::shape() back along with the ring, and Outro reads the shape
  // from there.
  RollTo(static_cast<float>(target), kRingTime).OnComplete([self] {
    if (PencilStage* stage = self.Get()) {
      stage->Outro();
    }
  });
}

void PencilStage::Set() {
  if (!enabled()) {
    return;
  }
  SetEnabled(false);
  Click();
  // This stops the tweens of the whole game, so it has to come before the blank's sinking and the
  // ring's lift are started, or they would be stopped too.
  engine::Tweens::KillAll();
  gameObject().SetActive(false);
  if (Pencil* blank = Blank(Data::shape())) {
    MoveToHeight(*blank, 0.0f);
  }
  LiftRing(RingCentre() + kRingLift * kUp);
  if (Pencil* current = pencil.Get()) {
    engine::Destroy(current->gameObject());
  }
  // With the link cleared, the next Intro takes its shape from the saved data unless a new pencil
  // is held by then.
  pencil = nullptr;
  if (Game* controller = game()) {
    controller->Set();
  }
}

void PencilStage::Unlock() {
  if (!enabled()) {
    return;
  }
  SetEnabled(false);
  Click();
  const int shape = Data::shape();
  Game* controller = game();
  // The button only shows for a variant on sale that the balance covers; a press that reaches
  // here otherwise (a stale frame) changes nothing.
  if (controller == nullptr || Unlocked(shape) || shape % colorsPerSet == 0 ||
      Data::money() < Cost(shape)) {
    SetEnabled(true);
    UpdateButtons();
    return;
  }
  const engine::Ref<PencilStage> self(*this);
  // The lock stays on while the price flies off; CompleteUnlock releases it when the payment is
  // done.
  controller->RemoveMoney(kPurchaseTarget, Cost(shape), [self] {
    if (PencilStage* stage = self.Get()) {
      stage->CompleteUnlock();
    }
  });
}

void PencilStage::CompleteUnlock() {
  Effect* effects = effect.Get();
  if (effects != nullptr) {
    effects->Money();
  }
  SetEnabled(true);
  // The ring was locked during the payment, so this is still the shape that was paid for.
  const int shape = Data::shape();
  Unlocked(shape, true);
  if (static_cast<std::size_t>(shape) < costs.size()) {
    Show(costs[static_cast<std::size_t>(shape)], false);
  }
  if (effects != nullptr) {
    effects->LightVibro();
  }
  if (Pencil* blank = Blank(shape)) {
    engine::Tweens::PunchScale(blank->transform(), Accessibility::Punch(glm::vec3(0.25f)),
                               Accessibility::MotionTime(0.5f), 1, 1.0f);
  }
  Show(unlockButton, false);
  Analytics::Event("Pencil:Unlock:" + std::to_string(shape));
}

void PencilStage::GetMoney() {
  SetEnabled(false);
  // The expected balance is worked out before AddMoney is called: 150 with a reward of 100 gives
  // 250, the amount MoneyPaid waits for.
  const int paid = Data::money() + moneyReward;
  if (Game* controller = game()) {
    const engine::Text* label = moneyText.Get();
    controller->AddMoney(label != nullptr ? label->transform().position() : glm::vec3(0.0f),
                         moneyReward);
  }
  Show(moneyText, false);
  StartRoutine(MoneyPaid(paid));
}

engine::Routine PencilStage::MoneyPaid(int paid) {
  co_await engine::Seconds{kMoneyDelay};
  // The flight lasts about as long and adds to the balance only when it lands, after the frame's
  // routines; the buttons are chosen from the balance with the reward in it.
  co_await engine::Until{[paid] { return Data::money() >= paid; }};
  Show(moneyText, true);
  // UpdateButtons may bring this button straight back: with 250 in hand and a price of 400,
  // another reward is still needed.
  Show(moneyButton, false);
  SetEnabled(true);
  UpdateButtons();
}

glm::vec3 PencilStage::RingCentre() const {
  // The centre lies one radius behind pencilPosition along z, so the ring's rim passes through the
  // place of the chosen pencil.
  return pencilPosition + radius * kForward;
}

Pencil* PencilStage::Blank(int shape) const {
  return shape >= 0 && shape < static_cast<int>(pencils.size())
             ? pencils[static_cast<std::size_t>(shape)].Get()
             : nullptr;
}

engine::Tween PencilStage::RollTo(float shape, float duration) {
  ENGINE_ASSERT(pencilsParent.Get() != nullptr,
                "PencilStage::RollTo: the stage has no ring; build the carousel with the content");
  engine::Transform& ring = *pencilsParent.Get();
  const engine::Ref<PencilStage> self(*this);
  const engine::Ref<engine::Transform> pivot(ring);
  // Each slot the ring passes goes through ChangeShape as in a drag, so blanks rise and sink, and
  // clicks sound, along the way.
  return engine::Tweens::LocalRotate(ring, glm::vec3(0.0f, turn * shape, 0.0f), duration)
      .OnUpdate([self, pivot] {
        PencilStage* stage = self.Get();
        const engine::Transform* turning = pivot.Get();
        if (stage != nullptr && turning != nullptr) {
          stage->ChangeShape(engine::RoundToInt(turning->localEulerAngles().y / stage->turn),
                             false);
        }
      });
}

void PencilStage::LiftRing(glm::vec3 to) {
  engine::Transform* ring = pencilsParent.Get();
  if (ring == nullptr) {
    return;
  }
  const engine::Ref<engine::Transform> pivot(*ring);
  // The ring is hidden after its rise, so the player sees it leave. The callback holds the ring
  // alone and works with the stage already inactive.
  engine::Tweens::Move(*ring, to, kRingTime).OnComplete([pivot] {
    if (const engine::Transform* lifted = pivot.Get()) {
      lifted->gameObject().SetActive(false);
    }
  });
}
