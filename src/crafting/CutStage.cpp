/*
 * Carries one pencil through its phases, with tween callbacks and per-frame checks handing control
 * on. Intro resets the marks and starts ShowCutter, whose slide ends in CutterArrived; that
 * enables Update, which drags, carves and asks CheckArea whether the phase is over. NextCutter
 * then sends the blade away and either loops back to ShowCutter or ends in Outro. Two flags gate
 * the work: enabled() covers the frame step, Skip and Set, while isControling covers only dragging
 * and the area check. HideCutter kills the phase's sequence in seq before the next phase starts.
 */
#include "crafting/CutStage.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include "game/Accessibility.h"

#include "crafting/Craftable.h"
#include "crafting/CutLimits.h"
#include "crafting/Cutter.h"
#include "crafting/Effect.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Trail.h"
#include "engine/input/Input.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/Viewer.h"

namespace {

// The cutter's slide in from +x and out to -x between phases, and off to +x when the player
// leaves for the shelf.
constexpr glm::vec3 kSlide{20.0f, 0.0f, 0.0f};
constexpr glm::vec3 kLeave{40.0f, 0.0f, 0.0f};
// Each face change lifts the pencil over the resting cutter in four 0.15 s moves.
constexpr float kFaceStep = 0.15f;
constexpr float kLiftHalf = 0.5f;
constexpr float kLift = 1.0f;
// The wave flashes 5 units in front of the camera, toward the phase's target.
constexpr float kWaveDistance = 5.0f;
constexpr float kWaveTime = 0.5f;
constexpr float kWaveScale = 10.0f;
constexpr float kWaveAlpha = 0.75f;
constexpr float kMarkPunch = 0.5f;
constexpr float kMarkPunchTime = 0.5f;
// The tutorial finger's hint: grow, rise 300 canvas units, shrink.
constexpr float kFingerScaleTime = 0.25f;
constexpr float kFingerRise = 300.0f;
constexpr float kFingerRiseTime = 1.0f;
constexpr float kBreakOutroDelay = 1.0f;
constexpr float kHideStageDelay = 0.5f;

// Turn has the value 0 and each flat mode its face count, so true also means that the mode can be
// divided by.
bool Flat(const Cutter& cutter) {
  return cutter.mode != CutterMode::Turn;
}

Effect* Effects() {
  return BasicBehaviour::effect.Get();
}

// Null when the finger has no child or the child no trail; the hint then plays without a ribbon.
engine::Trail* FingerTrail(engine::Transform& finger) {
  if (finger.childCount() == 0) {
    return nullptr;
  }
  return finger.GetChild(0).gameObject().GetComponent<engine::Trail>();
}

}  // namespace

CutStage::CutStage() {
  AddFrameCalls(engine::FrameCalls::Update);
  // These names must match the strings passed to Invoke in BreakPencil and Outro.
  RegisterMethod("Outro", &CutStage::Outro);
  RegisterMethod("HideStage", &CutStage::HideStage);
}

// After the last phase index equals the number of cutters, so the result is null then, as it is
// without a pencil.
Cutter* CutStage::current() const {
  const Pencil* played = pencil.Get();
  if (played == nullptr || index < 0 || index >= static_cast<int>(played->cutters.size())) {
    return nullptr;
  }
  return played->cutters[static_cast<std::size_t>(index)].Get();
}

glm::vec3 CutStage::pencilTarget() const {
  return CutLimits::PencilTarget(pencilPosition, Game::isTutorial());
}

// The limits are squares: 0.01 means 0.1 units, 0.005 about 0.07 and 0.0025 means 0.05, so later
// sets ask for a closer aim.
float CutStage::SnapThreshold(int set) {
  if (set <= 1) {
    return 0.01f;
  }
  return set <= 3 ? 0.005f : 0.0025f;
}

void CutStage::Initialize() {
  gameObject().SetActive(false);
  if (Highlight* band = highlight.Get()) {
    band->transform().SetPosition(pencilTarget());
  }
  if (engine::Image* flash = wave.Get()) {
    flash->gameObject().SetActive(false);
  }
  if (engine::RectTransform* hint = finger.Get()) {
    fingerPosition = hint->transform().localPosition();
    hint->gameObject().SetActive(false);
  }
}

void CutStage::Intro() {
  if (Viewer* camera = viewer()) {
    camera->SetMode(ViewerMode::Cut);
  }
  const Pencil* played = pencil.Get();
  const std::size_t phaseCount = played != nullptr ? played->cutters.size() : 0;
  // A pencil with three cutters shows the first three marks, all cleared, and hides the rest.
  for (std::size_t i = 0; i < phases.size(); ++i) {
    if (engine::Toggle* mark = phases[i].Get()) {
      mark->SetIsOnWithoutNotify(false);
      mark->gameObject().SetActive(i < phaseCount);
    }
  }
  gameObject().SetActive(true);
  index = 0;
  ShowCutter();
}

// The pencil's move and the new blade's slide start together and both last switchTime. The
// component stays disabled until CutterArrived completes the set-up.
void CutStage::ShowCutter() {
  SetEnabled(false);
  Pencil* played = pencil.Get();
  const Cutter* phase = current();
  if (played == nullptr || phase == nullptr) {
    return;
  }
  engine::Transform& held = played->transform();
  engine::Tweens::Move(held, pencilTarget(), switchTime);
  // The copy below is left unrotated, so the template's angle goes to the pencil with its sign
  // changed: a template at 45 degrees about x brings the pencil to -45.
  engine::Tweens::Rotate(held, -phase->transform().localEulerAngles(), switchTime);
  if (Highlight* band = highlight.Get()) {
    band->Hide();
  }

  Cutter& copy = engine::Instantiate(*phase);
  // Without a parent the blade is not hidden along with the stage: after the last phase HideStage
  // comes at 0.5 s, while the default slide out takes 1 s.
  copy.transform().SetParent(nullptr, false);
  copy.transform().SetPosition(cutterPosition + kSlide);
  copy.transform().SetRotation(glm::identity<glm::quat>());
  cutter = copy;
  engine::Ref<CutStage> self = *this;
  engine::Tweens::Move(copy.transform(), cutterPosition, switchTime).OnComplete([self] {
    if (CutStage* stage = self.Get()) {
      stage->CutterArrived();
    }
  });
}

void CutStage::CutterArrived() {
  SetEnabled(true);
  isControling = true;
  if (Game* controller = game()) {
    // Dragging is measured from here, so finger travel made during the slide does not throw the
    // blade.
    point = controller->GetPoint(0.0f, true);
  }
  Pencil* played = pencil.Get();
  const Cutter* phase = current();
  if (played == nullptr || phase == nullptr) {
    return;
  }
  if (Highlight* band = highlight.Get()) {
    band->Show(*phase);
  }
  const glm::vec3 target = phase->transform().position();
  // Update's snap distance counts z as well, so the target takes the blade's own resting z and
  // leaves only x and y to close.
  targetPosition = glm::vec3(target.x, target.y, cutterPosition.z);
  if (index == 0 && Game::isTutorial()) {
    ShowTutorial();
  }
  if (!Flat(*phase)) {
    // One turn takes 360 / rotate seconds, 1 s by default, and linear easing keeps the speed even
    // across loops. It repeats until HideCutter kills seq.
    seq = engine::Tweens::NewSequence()
              .Append(engine::Tweens::LocalRotate(played->transform(), glm::vec3(360.0f, 0, 0),
                                                  360.0f / rotate, engine::RotateMode::LocalAxisAdd)
                          .SetEase(engine::Ease::Linear))
              .SetLoops(-1);
  }
  // A phase whose highlighted area is already under nextArea can end here without face changes.
  // The target must be set by now, because FinishPhase aims the wave at it.
  CheckArea(false);
}

void CutStage::Update() {
  Pencil* played = pencil.Get();
  Cutter* blade = cutter.Get();
  if (played == nullptr || blade == nullptr) {
    return;
  }
  const float dt = engine::Time::deltaTime();
  const float turn = rotate * dt;
  Game* controller = game();
  if (engine::Input::GetMouseButtonDown(0) && controller != nullptr) {
    point = controller->GetPoint(0.0f, true);
  }

  engine::Transform& pose = blade->transform();
  const glm::vec3 position = pose.position();
  const glm::vec3 offset = position - targetPosition;
  // Snapping is tested before dragging and ignores isControling, so the blade also settles while
  // AnimateSides runs.
  if (glm::dot(offset, offset) < SnapThreshold(Data::set())) {
    pose.SetPosition(engine::MoveTowards(position, targetPosition, kSnapSpeed * dt));
  } else if (isControling && engine::Input::GetMouseButton(0) && controller != nullptr) {
    HideTutorial();
    const glm::vec3 touch = controller->GetPoint(0.0f, false);
    const glm::vec3 delta = touch - point;
    // Stored even when the move is clamped, so a finger that ran past a limit moves the blade back
    // as soon as it reverses.
    point = touch;
    // The default resting y of 15 lies below the drag range, so the first dragged frame brings the
    // blade up to at least 20.
    const glm::vec3 moved = CutLimits::ClampDrag(position + delta);
    pose.SetPosition(moved);
    // With the pencil at y 30, Break is asked only above 30.02. When it reports a break, the frame
    // ends before any part is carved.
    if (CutLimits::AboveBreakHeight(moved.y, played->transform().position().y) &&
        played->Break(*blade)) {
      BreakPencil(*played, *blade);
      return;
    }
  }

  float width = 0.0f;
  float widest = 0.0f;
  CraftableType material = CraftableType::Wood;  // the part most of the cut went through
  // The summed width sets the pitch and the widest single cut the material: cuts of 0.5 and 1.5
  // give width 2 and the second part's material. On a tie the earlier part keeps it.
  for (const auto& part : played->parts) {
    if (Craftable* carved = part.Get()) {
      const float cut = carved->Cut(*blade, turn);
      width += cut;
      if (cut > widest) {
        widest = cut;
        material = carved->type;
      }
    }
  }
  if (Effect* effects = Effects()) {
    const bool flat = Flat(*blade);
    if (width > 0.0f) {
      flat ? effects->SideCarve(width, material) : effects->TurnCarve(width, material);
    } else {
      flat ? effects->SideCarveStop(false) : effects->TurnCarveStop(false);
    }
  }
  CheckArea(true);
}

// Disabling first shuts out Update, Skip and Set. HideCutter only starts the slide, so the blade
// still exists when StopCarveSound reads its mode.
void CutStage::BreakPencil(Pencil& played, Cutter& blade) {
  SetEnabled(false);
  if (Effect* effects = Effects()) {
    effects->Puff(blade.transform().TransformPoint(blade.max));
    effects->Break();
  }
  StopCut(played);
  HideCutter();
  if (Highlight* band = highlight.Get()) {
    band->Hide();
  }
  played.ToggleTarget(false);
  StopCarveSound(true);
  Invoke("Outro", kBreakOutroDelay);
}

// While the finger stays down, this gets no further than FinishPhase and is tried again next
// frame; release lets the phase move on.
void CutStage::CheckArea(bool animateSides) {
  const Highlight* band = highlight.Get();
  if (!isControling || band == nullptr || band->area >= nextArea) {
    return;
  }
  FinishPhase();
  if (engine::Input::GetMouseButton(0)) {
    return;
  }
  if (const Pencil* played = pencil.Get()) {
    StopCut(*played);
  }
  const Cutter* blade = cutter.Get();
  if (animateSides && blade != nullptr && Flat(*blade)) {
    AnimateSides();
    return;
  }
  if (Effect* effects = Effects()) {
    effects->TurnCarveStop(true);
  }
  NextCutter();
}

void CutStage::AnimateSides() {
  // Blocks dragging and keeps CheckArea from starting the face changes twice. The component stays
  // enabled, so Update goes on carving during the moves and Skip still works.
  isControling = false;
  Pencil* played = pencil.Get();
  const Cutter* blade = cutter.Get();
  if (played == nullptr || blade == nullptr) {
    return;
  }
  const int sides = blade->sides();
  // Half the angle between faces, because each change turns twice: FourSide gives 45 + 45 = 90
  // degrees. CheckArea keeps Turn out, whose value 0 would be the divisor.
  const float halfTurn = 180.0f / static_cast<float>(blade->mode);
  const glm::vec3 rest = pencilTarget();
  engine::Transform& held = played->transform();
  const auto move = [&](glm::vec3 to) {
    return engine::Tweens::Move(held, to, kFaceStep).SetEase(engine::Ease::Linear);
  };
  const auto turn = [&] {
    return engine::Tweens::LocalRotate(held, glm::vec3(halfTurn, 0.0f, 0.0f), kFaceStep,
                                       engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear);
  };
  seq = engine::Tweens::NewSequence();
  // The first face needs no change, so four sides take three changes of 0.6 s each. The turning
  // falls in the two middle moves, above half height.
  for (int face = 1; face < sides; ++face) {
    seq.Append(move(rest + glm::vec3(0.0f, kLiftHalf, 0.0f)));
    seq.Append(move(rest + glm::vec3(0.0f, kLift, 0.0f))).Join(turn());
    seq.Append(move(rest + glm::vec3(0.0f, kLiftHalf, 0.0f))).Join(turn());
    seq.Append(move(rest));
  }
  engine::Ref<CutStage> self = *this;
  seq.AppendInterval(kFaceStep).AppendCallback([self] {
    if (CutStage* stage = self.Get()) {
      if (Effect* effects = Effects()) {
        effects->SideCarveStop(true);
      }
      stage->NextCutter();
    }
  });
}

void CutStage::FinishPhase() {
  if (index < 0 || index >= static_cast<int>(phases.size())) {
    return;
  }
  engine::Toggle* mark = phases[static_cast<std::size_t>(index)].Get();
  // The mark doubles as the record that this phase was rewarded, so repeated calls from CheckArea
  // play the sound and the wave once.
  if (mark == nullptr || mark->isOn()) {
    return;
  }
  if (Effect* effects = Effects()) {
    effects->Money();
  }
  mark->SetIsOnWithoutNotify(true);
  engine::Tweens::PunchScale(mark->transform(), Accessibility::Punch(glm::vec3(kMarkPunch)),
                             Accessibility::MotionTime(kMarkPunchTime), 2, 1.0f);

  engine::Image* flash = wave.Get();
  const engine::Camera* camera = engine::Camera::main();
  if (flash == nullptr || camera == nullptr) {
    return;
  }
  engine::Transform& shown = flash->transform();
  // The scaling runs on the transform and the fade on the image, so both are killed, or an
  // unfinished wave would pull at the new one.
  engine::Tweens::Kill(shown);
  engine::Tweens::Kill(*flash);
  const glm::vec3 eye = camera->transform().position();
  const glm::vec3 toward = targetPosition - eye;
  const float length = glm::length(toward);
  // A target exactly at the eye has no direction to normalise, so the camera's forward stands in.
  const glm::vec3 along = length > 0.0f ? toward / length : camera->transform().forward();
  flash->gameObject().SetActive(true);
  shown.SetPosition(eye + along * kWaveDistance);
  shown.SetLocalScale(glm::vec3(1.0f));
  flash->color = glm::vec4(1.0f, 1.0f, 1.0f, kWaveAlpha);
  engine::Tweens::Scale(shown, kWaveScale, kWaveTime);
  engine::Tweens::Fade(*flash, 0.0f, kWaveTime);
}

void CutStage::NextCutter() {
  if (Pencil* played = pencil.Get()) {
    played->UpdateMeshes();
  }
  // Must come before ShowCutter, which overwrites cutter with the next copy.
  HideCutter();
  index += 1;
  const Pencil* played = pencil.Get();
  if (played != nullptr && index < static_cast<int>(played->cutters.size())) {
    ShowCutter();
  } else {
    Outro();
  }
}

void CutStage::HideCutter() {
  // Also drops a pending callback from AnimateSides, which would otherwise call NextCutter a
  // second time after a Skip.
  seq.Kill();
  SetEnabled(false);
  Cutter* blade = cutter.Get();
  if (blade == nullptr) {
    return;
  }
  // The callback keeps the object itself, since cutter may already refer to the next blade when
  // the slide ends.
  engine::Ref<engine::GameObject> leaving = blade->gameObject();
  engine::Tweens::Move(blade->transform(), cutterPosition - kSlide, switchTime)
      .OnComplete([leaving] {
        if (engine::GameObject* object = leaving.Get()) {
          engine::Tweens::Kill(object->transform());
          engine::Destroy(*object);
        }
      });
}

// Ignored during slides and after a break. It marks the phase as done but goes straight on,
// without face changes even for a flat blade.
void CutStage::Skip() {
  if (!enabled()) {
    return;
  }
  if (Effect* effects = Effects()) {
    effects->Click();
  }
  if (const Pencil* played = pencil.Get()) {
    StopCut(*played);
  }
  FinishPhase();
  NextCutter();
}

void CutStage::Set() {
  if (!enabled()) {
    return;
  }
  if (Effect* effects = Effects()) {
    effects->Click();
  }
  Pencil* played = pencil.Get();
  if (played != nullptr) {
    StopCut(*played);
  }
  SetEnabled(false);
  // Has to run before the leaving moves below are created, or it would kill them too.
  engine::Tweens::KillAll();
  gameObject().SetActive(false);
  if (Highlight* band = highlight.Get()) {
    band->Hide();
  }
  // End points are counted from the resting places, not from where a drag left the object. Each
  // callback holds its own reference, so pencil can be cleared at once.
  const auto leave = [this](engine::Transform& moved, glm::vec3 from) {
    engine::Ref<engine::GameObject> leaving = moved.gameObject();
    engine::Tweens::Move(moved, from + kLeave, switchTime).OnComplete([leaving] {
      if (engine::GameObject* object = leaving.Get()) {
        engine::Destroy(*object);
      }
    });
  };
  if (Cutter* blade = cutter.Get()) {
    leave(blade->transform(), cutterPosition);
  }
  if (played != nullptr) {
    leave(played->transform(), pencilTarget());
  }
  pencil = nullptr;
  if (Game* controller = game()) {
    controller->Set();
  }
}

void CutStage::ResetProgress() {
  // A hand-over still due after a break would take the reset game on to the Finish stage.
  CancelInvoke();
  SetEnabled(false);
  gameObject().SetActive(false);
  if (Highlight* band = highlight.Get()) {
    band->Hide();
  }
  if (const Pencil* played = pencil.Get()) {
    StopCut(*played);
  }
  StopCarveSound(true);
  HideCutter();
  // The hint would otherwise go on looping over the shelf.
  HideTutorial();
}

void CutStage::Outro() {
  SetEnabled(false);
  if (Highlight* band = highlight.Get()) {
    band->Hide();
  }
  if (Game* controller = game()) {
    controller->Next();
  }
  Invoke("HideStage", kHideStageDelay);
}

void CutStage::HideStage() {
  gameObject().SetActive(false);
}

void CutStage::ShowTutorial() {
  engine::RectTransform* hint = finger.Get();
  if (hint == nullptr) {
    return;
  }
  engine::Transform& shown = hint->transform();
  engine::Ref<engine::Trail> trail;
  if (engine::Trail* ribbon = FingerTrail(shown)) {
    // Switched off before the finger jumps to its start, so that the jump draws no ribbon.
    ribbon->emitting = false;
    trail = *ribbon;
  }
  shown.SetLocalScale(glm::vec3(0.0f));
  shown.SetLocalPosition(fingerPosition);
  hint->gameObject().SetActive(true);
  // One loop lasts 0.25 + 1 + 0.25 = 1.5 s, and the trail draws only during the rise.
  tutorialShowing = engine::Tweens::NewSequence();
  tutorialShowing.Append(engine::Tweens::Scale(shown, 1.0f, kFingerScaleTime))
      .AppendCallback([trail] {
        if (engine::Trail* ribbon = trail.Get()) {
          ribbon->Clear();
          ribbon->emitting = true;
        }
      })
      .Append(engine::Tweens::LocalMove(shown, fingerPosition + glm::vec3(0.0f, kFingerRise, 0.0f),
                                        kFingerRiseTime))
      .AppendCallback([trail] {
        if (engine::Trail* ribbon = trail.Get()) {
          ribbon->emitting = false;
        }
      })
      .Append(engine::Tweens::Scale(shown, 0.0f, kFingerScaleTime))
      .SetLoops(-1);
}

// Update calls this in every dragged frame; once the hint is inactive it returns at once.
void CutStage::HideTutorial() {
  engine::RectTransform* hint = finger.Get();
  if (hint == nullptr || !hint->gameObject().activeSelf()) {
    return;
  }
  tutorialShowing.Kill();
  // Back at rest, so that the next Initialize remembers the resting place, not a point of the
  // interrupted stroke.
  hint->transform().SetLocalPosition(fingerPosition);
  hint->gameObject().SetActive(false);
}

void CutStage::StopCarveSound(bool force) const {
  Effect* effects = Effects();
  const Cutter* blade = cutter.Get();
  if (effects == nullptr || blade == nullptr) {
    return;
  }
  Flat(*blade) ? effects->SideCarveStop(force) : effects->TurnCarveStop(force);
}

// Called wherever carving ends: on release, Skip, Set, a break or a reset. Empty part references
// are passed over.
void CutStage::StopCut(const Pencil& pencil) {
  for (const auto& part : pencil.parts) {
    if (Craftable* carved = part.Get()) {
      carved->StopCut();
    }
  }
}
