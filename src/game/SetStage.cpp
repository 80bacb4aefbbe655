/*
 * Runs the shelf on which the player looks through sets of pencils and picks one for a round.
 * Intro, and Next or Back through Show, copy the template at Data::set(), slide the copy to
 * setPosition and end in a tween callback, Ready or Arrive, that decides what is offered. The
 * stage is disabled while a set slides in, and Next, Back, Take and Play return at once in that
 * state. Outro carries the chosen pencil off in `pencil`, and the next Intro puts it back into a
 * slot. Between frames, point, downPoint and velocity hold the state of a drag.
 */
#include "game/SetStage.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>

#include "crafting/Effect.h"
#include "crafting/Pencil.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SmoothDamp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/L10n.h"
#include "game/Localization.h"
#include "game/QuitGame.h"
#include "game/Set.h"
#include "game/Viewer.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/MisteryBox.h"
#include "progression/PencilStage.h"

namespace {

void Click() {
  if (Effect* effects = BasicBehaviour::effect.Get()) {
    effects->Click();
  }
}

// The pencil at index, or null when the set has no such pencil (or it is gone).
Pencil* PencilAt(const Set& set, int index) {
  if (index < 0 || index >= static_cast<int>(set.pencils.size())) {
    return nullptr;
  }
  return set.pencils[static_cast<std::size_t>(index)].Get();
}

// Shows or hides a panel, or the object of a control.
template <class T>
void SetShown(const engine::Ref<T>& link, bool shown) {
  if (T* linked = link.Get()) {
    // A GameObject is switched directly, while any other linked type is a control that reaches its
    // object through gameObject(). The branch must be chosen at compile time, as each call need
    // only exist for its own kind of type.
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      linked->SetActive(shown);
    } else {
      linked->gameObject().SetActive(shown);
    }
  }
}

}  // namespace

SetStage::SetStage() {
  AddFrameCalls(engine::FrameCalls::Update);
}

// Zero when there is no Game. Intro, Next and Back return on zero before the count serves as a
// bound or a divisor.
int SetStage::SetCount() const {
  const Game* owner = game();
  return owner != nullptr ? static_cast<int>(owner->sets().size()) : 0;
}

void SetStage::Initialize() {
  gameObject().SetActive(false);
  SetShown(unlockMistery, false);
  SetShown(unlockCollection, false);
}

void SetStage::Intro() {
  gameObject().SetActive(true);
  EmptyTitle();
  if (Viewer* camera = viewer()) {
    camera->SetMode(ViewerMode::Set);
  }
  // Stays disabled until Ready runs at the end of the slide. With no sets at all the method
  // returns below and the stage remains disabled.
  SetEnabled(false);
  const int count = SetCount();
  if (count == 0) {
    return;
  }
  // A damaged record may name a set the content no longer has.
  if (Data::set() < 0 || Data::set() >= count) {
    Data::SetSet(0);
  }
  if (engine::Slider* progress = setsPorgress.Get()) {
    // The slider runs from 0 at the first set to 1 at the last: set 2 of 5 gives 2 / 4 = 0.5. A
    // single set would divide by zero, so it shows 0.
    progress->SetValue(count > 1 ? static_cast<float>(Data::set()) / static_cast<float>(count - 1)
                                 : 0.0f);
  }
  Pencil* current = pencil.Get();
  const int index = Data::pencil();
  ::Set& shown = MakeSet(current != nullptr ? index : -1);
  // A pencil carried back from a round takes the place of the copy's own pencil at the same index,
  // both in the scene and in the list, so that later selection finds the carried one.
  if (current != nullptr) {
    if (Pencil* replaced = PencilAt(shown, index)) {
      engine::Destroy(replaced->gameObject());
      shown.pencils[static_cast<std::size_t>(index)] = current;
      current->transform().SetParent(&shown.transform(), true);
      // The target is in the set's local space because the pencil is now a child of the set, which
      // is itself still sliding in. Both tweens last moveTime, so they end together.
      engine::Tweens::LocalMove(current->transform(), shown.GetPosition(index), moveTime);
    } else {
      // The carved pencil has no place in this set: it leaves with the round.
      engine::Destroy(current->gameObject());
      pencil = nullptr;
    }
  }
  // The stage may be gone by the time the tween completes, so the callback holds a Ref and does
  // nothing if it is empty.
  engine::Ref<SetStage> self(*this);
  engine::Tweens::Move(shown.transform(), setPosition, moveTime).OnComplete([self] {
    if (SetStage* stage = self.Get()) {
      stage->Ready();
    }
  });
}

::Set& SetStage::MakeSet(int ignore) {
  // Neither the Game nor the index is checked here: callers must make sure that game() exists and
  // that Data::set() lies in 0 to SetCount() - 1. Intro repairs the index first, and Next and Back
  // step it with a modulo.
  const ::Set& original = *game()->sets()[static_cast<std::size_t>(Data::set())].Get();
  ::Set& copy = engine::Instantiate(original);
  // The object's name doubles as the translation key of the title, so the copy keeps the
  // template's name unchanged.
  const std::string& name = original.gameObject().name();
  copy.gameObject().SetName(name);
  // From here on `set` means the new copy. A set that is still leaving must already be held by its
  // own tween callback.
  set = copy;
  if (engine::Text* text = setText.Get()) {
    text->text = Localization::Translate(name);
  }
  copy.transform().SetPosition(setMove);
  copy.Load(ignore);
  return copy;
}

void SetStage::EmptyTitle() {
  if (engine::Text* text = title.Get()) {
    text->text.clear();
  }
  SetShown(qualityBar, false);
  SetShown(complete, false);
}

void SetStage::Ready() {
  Game* owner = game();
  ::Set* shown = set.Get();
  if (owner == nullptr || shown == nullptr) {
    return;
  }
  MisteryBox* box = mistery.Get();
  // A count of 0 would offer a box on every entry and divide by zero: such a scene offers none.
  if (owner->misteryMax > 0 && Data::mistery() >= owner->misteryMax && box != nullptr &&
      box->CanShow()) {
    // Only whole multiples are used up: with misteryMax 5 a count of 7 becomes 2. As the result is
    // below misteryMax, the Ready that follows the box goes on to the shelf instead of offering
    // another. When the box cannot show, the count is kept and the offer waits for a later Ready.
    Data::SetMistery(Data::mistery() % owner->misteryMax);
    owner->UpdateMistery();
    SetShown(unlockMistery, true);
    // The stage is left disabled under the panel; WhenMisteryDone enables it again.
    return;
  }
  const int count = SetCount();
  const int next = (Data::set() + 1) % count;
  const ::Set* following = owner->sets()[static_cast<std::size_t>(next)].Get();
  // Requires a pencil brought back from a round, so a first entry never moves on by itself. The
  // following set is judged by its template and must have nothing unlocked yet, which keeps a set
  // already begun from being announced again.
  if (pencil && shown->allUnlocked() && following != nullptr && !following->anyUnlocked()) {
    // Hide acts on the shown set, so it comes before Show replaces that set, and the index changes
    // between them because Show copies whatever Data::set() names.
    Hide(-1);
    Data::SetSet(next);
    Show(-1, true);
    return;
  }
  SetEnabled(true);
  if (!PreviousSetUnlocked()) {
    ShowLocked();
    return;
  }
  // Without a carried pencil the stored selection is restored; after a round the selection moves
  // on to the first pencil still locked.
  if (!pencil) {
    shown->Select(Data::pencil());
  } else {
    shown->SelectFirstLocked();
  }
  UpdateTitle();
}

void SetStage::ShowLocked() {
  SetShown(complete, true);
  if (engine::Button* button = play.Get()) {
    button->interactable = false;
  }
  if (engine::Text* text = title.Get()) {
    text->text = L10n::T("LOCKED");
  }
  SetShown(qualityBar, false);
}

// Looks at the templates in Game, not at the copy on the shelf, and only at the set directly
// before: set 3 is open when set 2 is fully unlocked, whatever the state of set 1. The first set
// is always open, and a missing template counts as locked.
bool SetStage::PreviousSetUnlocked() const {
  if (Data::set() == 0) {
    return true;
  }
  const Game* owner = game();
  const int previous = Data::set() - 1;
  if (owner == nullptr || previous < 0 || previous >= SetCount()) {
    return false;
  }
  const ::Set* before = owner->sets()[static_cast<std::size_t>(previous)].Get();
  return before != nullptr && before->allUnlocked();
}

// Also undoes ShowLocked and ClearTitle, by hiding the locked notice, making Play interactable and
// showing the quality bar again. A pencil that is locked or not found is titled "?".
void SetStage::UpdateTitle() {
  const ::Set* shown = set.Get();
  const Pencil* selected = shown != nullptr ? PencilAt(*shown, ::Set::selected()) : nullptr;
  SetShown(complete, false);
  if (engine::Button* button = play.Get()) {
    button->interactable = true;
  }
  if (engine::Text* text = title.Get()) {
    text->text = selected != nullptr && selected->unlocked()
                     ? Localization::Translate(selected->gameObject().name())
                     : "?";
  }
  if (engine::Slider* bar = qualityBar.Get()) {
    bar->gameObject().SetActive(true);
    // The score is scaled from a range of 0 to 100 to the bar's 0 to 1, so 85 shows as 0.85.
    bar->SetValue(selected != nullptr ? static_cast<float>(selected->score) / 100.0f : 0.0f);
  }
}

void SetStage::Next() {
  if (!enabled() || SetCount() == 0) {
    return;
  }
  Hide(-1);
  Data::SetSet((Data::set() + 1) % SetCount());
  Show(-1, false);
}

void SetStage::Back() {
  if (!enabled() || SetCount() == 0) {
    return;
  }
  Hide(1);
  // Adding SetCount() - 1 steps back without going negative: from set 0 of 5, (0 + 4) % 5 = 4, the
  // last set.
  Data::SetSet((Data::set() + SetCount() - 1) % SetCount());
  Show(1, false);
}

void SetStage::Hide(int direction) {
  ::Set* shown = set.Get();
  if (shown == nullptr) {
    return;
  }
  shown->DeselectAll();
  engine::Transform& moved = shown->transform();
  // The callback needs its own link to the leaving object, because `set` will usually point at the
  // next copy before this slide ends.
  engine::Ref<engine::GameObject> leaving(shown->gameObject());
  engine::Tweens::Move(
      moved, moved.position() + glm::vec3(static_cast<float>(direction) * setDistance, 0.0f, 0.0f),
      moveTime)
      .OnComplete([leaving] {
        if (engine::GameObject* object = leaving.Get()) {
          engine::Destroy(*object);
        }
      });
}

void SetStage::Show(int direction, bool isNewUnlocked) {
  SetEnabled(false);
  EmptyTitle();
  ::Set& shown = MakeSet(-1);
  // Replaces the setMove position given by MakeSet. With direction -1 and setDistance 40 the set
  // starts 40 to the right of its rest while Hide(-1) sends the old one 40 to the left, so the two
  // travel side by side.
  shown.transform().SetPosition(setPosition -
                                glm::vec3(static_cast<float>(direction) * setDistance, 0.0f, 0.0f));
  const int count = SetCount();
  if (engine::Slider* progress = setsPorgress.Get()) {
    engine::Tweens::Value(
        *progress,
        count > 1 ? static_cast<float>(Data::set()) / static_cast<float>(count - 1) : 0.0f,
        moveTime);
  }
  engine::Ref<SetStage> self(*this);
  engine::Tweens::Move(shown.transform(), setPosition, moveTime).OnComplete([self, isNewUnlocked] {
    if (SetStage* stage = self.Get()) {
      stage->Arrive(isNewUnlocked);
    }
  });
}

// Ends a sideways change of set in one of four ways: the showcase for a newly opened set whose
// badge is still locked, the first locked pencil of an open set, an empty title for a completed
// set, or the locked notice.
void SetStage::Arrive(bool isNewUnlocked) {
  SetEnabled(true);
  Game* owner = game();
  ::Set* shown = set.Get();
  if (owner == nullptr || shown == nullptr) {
    return;
  }
  // Update drags by the difference from `point`, so a touch held through the slide must start from
  // where it is now, or the set would jump on the next frame.
  point = owner->GetPoint(setPosition.z, false);
  const bool opened = PreviousSetUnlocked();
  Badges* collection = owner->badges.Get();
  const Badge* badge = collection != nullptr ? collection->GetBadge(Data::set()) : nullptr;
  if (opened && isNewUnlocked && badge != nullptr && !badge->unlocked()) {
    SetShown(unlockCollection, true);
    if (Pencil* showcase = unlockedPencil.Get()) {
      engine::Transform& pose = showcase->transform();
      // The showcase has to start at zero scale for the tween to grow it; OutBack overshoots full
      // size slightly before settling.
      pose.SetLocalScale(glm::vec3(0.0f));
      engine::Tweens::Scale(pose, 1.0f, showcaseTime).SetEase(engine::Ease::OutBack);
      if (const Pencil* basic = shown->basicPencil.Get()) {
        showcase->Prepare(*basic, true);
      }
      showcase->badgeIndex = Data::set();
      showcase->score = 100;
      showcase->CreateBadge();
    }
    // `collection` cannot be null here, since a badge was found through it. The stage stays
    // enabled so that Take works, and Update ignores drags as long as the unlockCollection panel
    // is active.
    collection->UnlockAndSelect(Data::set());
    if (engine::ParticleSystem* glow = unlockPencilGlow.Get()) {
      glow->Play();
    }
    return;
  }
  if (opened && !shown->allUnlocked()) {
    shown->SelectFirstLocked();
    UpdateTitle();
    return;
  }
  if (opened) {
    ClearTitle();
    return;
  }
  ShowLocked();
}

void SetStage::Take() {
  if (!enabled()) {
    return;
  }
  if (engine::ParticleSystem* glow = unlockPencilGlow.Get()) {
    glow->Stop();
  }
  // A second press during the shrinking is ignored, because Take returns while the stage is
  // disabled.
  SetEnabled(false);
  Click();
  engine::Ref<SetStage> self(*this);
  const auto taken = [self] {
    SetStage* stage = self.Get();
    if (stage == nullptr) {
      return;
    }
    stage->SetEnabled(true);
    if (::Set* shown = set.Get()) {
      shown->SelectFirstLocked();
    }
    stage->UpdateTitle();
    SetShown(stage->unlockCollection, false);
  };
  // The panel closes only after the showcase has shrunk away. Without a showcase there is no tween
  // to wait for, so the same steps run at once.
  if (Pencil* showcase = unlockedPencil.Get()) {
    engine::Tweens::Scale(showcase->transform(), 0.0f, takeTime).OnComplete(taken);
  } else {
    taken();
  }
}

// Only while the box waits for a choice and no video holds it: the first choice wins, so the
// shelf's Ready runs once per box.
void SetStage::UnlockMistery() {
  MisteryBox* box = mistery.Get();
  if (box != nullptr && box->enabled() && box->offered()) {
    WhenMisteryDone(box->Open());
  }
}

void SetStage::LoseMistery() {
  MisteryBox* box = mistery.Get();
  if (box != nullptr && box->enabled() && box->offered()) {
    WhenMisteryDone(box->Lose());
  }
}

void SetStage::WhenMisteryDone(engine::Tween tween) {
  engine::Ref<SetStage> self(*this);
  tween.OnComplete([self] {
    if (SetStage* stage = self.Get()) {
      // The panel is closed and the stage enabled before Ready, because Ready may start a change
      // of set that disables the stage again; enabling it afterwards would let input in during
      // that slide.
      SetShown(stage->unlockMistery, false);
      stage->SetEnabled(true);
      stage->Ready();
    }
  });
}

void SetStage::Play() {
  if (!enabled()) {
    return;
  }
  Click();
  Outro();
}

// Hands the selected pencil to the next stage and lets the rest of the set go. `pencil` must be
// assigned and prepared before Game::Next, which is therefore called last.
void SetStage::Outro() {
  gameObject().SetActive(false);
  ::Set* shown = set.Get();
  if (shown == nullptr) {
    return;
  }
  engine::Ref<engine::GameObject> leaving(shown->gameObject());
  engine::Tweens::Move(shown->transform(), setPosition, moveTime).OnComplete([leaving] {
    if (engine::GameObject* object = leaving.Get()) {
      engine::Destroy(*object);
    }
  });
  Game* owner = game();
  Pencil* chosen = PencilAt(*shown, ::Set::selected());
  if (chosen != nullptr) {
    pencil = chosen;
    // Taken out of the set's hierarchy because the set's object is destroyed when its tween
    // completes, while this pencil has to last through the round. Killing its tweens stops any
    // animation that would still move it.
    chosen->transform().SetParent(nullptr, true);
    engine::Tweens::Kill(chosen->transform());
    const PencilStage* stage = owner != nullptr ? owner->pencilStage.Get() : nullptr;
    const int shape = chosen->shape;
    // The pencil's shape is an index into the models of the pencil stage. When it is out of range
    // or the model is gone, the pencil goes on as it is.
    const Pencil* variant =
        stage != nullptr && shape >= 0 && shape < static_cast<int>(stage->pencils.size())
            ? stage->pencils[static_cast<std::size_t>(shape)].Get()
            : nullptr;
    if (variant != nullptr) {
      chosen->Prepare(*variant, true);
    }
  }
  if (owner != nullptr) {
    owner->Next();
  }
}

void SetStage::ResetProgress() {
  SetShown(unlockMistery, false);
  SetShown(unlockCollection, false);
  gameObject().SetActive(false);
  ::Set* shown = set.Get();
  if (shown == nullptr) {
    return;
  }
  engine::Ref<engine::GameObject> leaving(shown->gameObject());
  engine::Tweens::Move(shown->transform(), setMove, moveTime).OnComplete([leaving] {
    if (engine::GameObject* object = leaving.Get()) {
      engine::Destroy(*object);
    }
  });
}

void SetStage::OnEnable() {
  if (Game* owner = game()) {
    // Equal points mean a distance of zero, so an earlier drag cannot count towards the next
    // release.
    point = downPoint = owner->GetPoint(setPosition.z, true);
  }
}

void SetStage::Update() {
  const engine::GameObject* collectionPanel = unlockCollection.Get();
  const engine::GameObject* misteryPanel = unlockMistery.Get();
  // A selected UI control or an open panel owns the touch. Returning here also skips the return to
  // rest, the progress slider and Escape.
  if (engine::EventSystem::currentSelectedGameObject() != nullptr ||
      (collectionPanel != nullptr && collectionPanel->activeSelf()) ||
      (misteryPanel != nullptr && misteryPanel->activeSelf())) {
    return;
  }
  Game* owner = game();
  if (owner == nullptr || !set) {
    return;
  }
  const float z = setPosition.z;
  if (engine::Input::GetMouseButtonDown(0)) {
    point = downPoint = owner->GetPoint(z, true);
  } else if (engine::Input::GetMouseButton(0)) {
    const glm::vec3 p = owner->GetPoint(z, false);
    engine::Transform& moved = set.Get()->transform();
    // Moves by the change since the last frame rather than to the touch itself, so the set does
    // not jump under the finger. Height is left alone.
    moved.SetPosition(moved.position() + glm::vec3(p.x - point.x, 0.0f, p.z - point.z));
    point = p;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    if (!Release(*set.Get())) {
      return;
    }
  } else {
    engine::Transform& moved = set.Get()->transform();
    // With no touch the set eases back to rest; `velocity` carries its speed from frame to frame.
    moved.SetPosition(engine::SmoothDamp(moved.position(), setPosition, velocity, returnTime,
                                         engine::kInfinity, engine::Time::deltaTime()));
  }
  // The set shown now: a swipe in this frame has replaced it.
  const ::Set* shown = set.Get();
  const int count = SetCount();
  if (engine::Slider* progress = setsPorgress.Get(); progress != nullptr && count > 1) {
    // A drag counts as a fraction of a set: set 2 of 5 at x = -10 gives (2 + 0.25) / 4 = 0.5625. A
    // set just brought in as number 3 at x = 40 gives (3 - 1) / 4 = 0.5, the place of the set it
    // follows.
    progress->SetValue(
        (static_cast<float>(Data::set()) + shown->transform().position().x / -setDistance) /
        static_cast<float>(count - 1));
  }
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    if (QuitGame* quit = owner->quitGame.Get()) {
      quit->Show();
    }
  }
}

bool SetStage::Release(::Set& released) {
  // The return to rest starts from standstill, without speed left over from an earlier one.
  velocity = glm::vec3(0.0f);
  const float dx = std::abs(point.x - downPoint.x);
  if (dx > swipeDistance) {
    if (point.x < downPoint.x) {
      Next();
    } else {
      // A movement longer than tapDistance but no longer than swipeDistance, such as 2 with the
      // defaults 1 and 3, is neither a tap nor a swipe: nothing is selected and the set eases
      // back.
      Back();
    }
  } else if (dx > tapDistance) {
    return false;
  }
  // After a swipe the tap is measured against the set that has just come in.
  ::Set& shown = set ? *set.Get() : released;
  const glm::vec3 centre = shown.transform().position();
  const float dy = std::abs(point.y - centre.y);
  if (dy > pencilsHeight || std::abs(point.x - centre.x) > pencilsWidth) {
    // With the defaults, a tap 15 above the centre deselects and one 25 above leaves the selection
    // alone. A tap too far to the side also deselects if its height is within 21.
    if (dy < deselectDistance) {
      ClearTitle();
      shown.DeselectAll();
    }
    return false;
  }
  if (!PreviousSetUnlocked()) {
    return false;
  }
  int nearest = -1;
  float best = 0.0f;
  // Compares horizontal distance only: for pencils at x = -4, 0 and 5 and a tap at 2, the
  // distances 6, 2 and 3 pick index 1. On a tie the lower index stays, and slots whose pencil is
  // gone are skipped without shifting the numbering.
  for (std::size_t i = 0; i < shown.pencils.size(); ++i) {
    const Pencil* candidate = shown.pencils[i].Get();
    if (candidate == nullptr) {
      continue;
    }
    const float distance = std::abs(candidate->transform().position().x - point.x);
    if (nearest < 0 || distance < best) {
      nearest = static_cast<int>(i);
      best = distance;
    }
  }
  if (nearest >= 0) {
    Click();
    shown.Select(nearest);
    UpdateTitle();
  }
  return true;
}

void SetStage::ClearTitle() {
  if (engine::Button* button = play.Get()) {
    button->interactable = false;
  }
  if (engine::Text* text = title.Get()) {
    text->text.clear();
  }
  SetShown(qualityBar, false);
}
