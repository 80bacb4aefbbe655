/*
 * Carries one prize offer from the draw to the award. CanShow stores the prize's code in
 * badgeIndex and has to come before Open, which reads it. Activating the object plays the entrance
 * and the endless idle tweens; Open or Lose then ends the offer and returns a tween the caller can
 * wait on. Deactivating the object restores the parts from the poses Fill recorded, so Fill has to
 * run while the chest is whole.
 */
#include "progression/MisteryBox.h"

#include <cstddef>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "crafting/Effect.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "progression/AdButton.h"
#include "progression/Badge.h"
#include "progression/Badges.h"

namespace {

template <class T>
engine::Transform* TransformOf(const engine::Ref<T>& link) {
  T* linked = link.Get();
  return linked != nullptr ? &linked->transform() : nullptr;
}

template <class T>
void SetShown(const engine::Ref<T>& link, bool shown) {
  if (T* linked = link.Get()) {
    linked->gameObject().SetActive(shown);
  }
}

Badges* BadgesOf(const Game* game) {
  return game != nullptr ? game->badges.Get() : nullptr;
}

// The world point in front of the main camera, as deep as `from`, where a UI element is drawn.
// The HUD's canvas is drawn over the world in screen space, so a model placed under one of its
// elements sits at no place the camera sees; the prize flies in the world instead and lands over
// the icon. None when the element is on no canvas or there is no camera.
std::optional<glm::vec3> DrawnSpot(const engine::Transform& element, glm::vec3 from) {
  const engine::Canvas* canvas = engine::Canvas::RootOf(element);
  const engine::Camera* camera = engine::Camera::main();
  if (canvas == nullptr || camera == nullptr) {
    return std::nullopt;
  }
  const engine::UiFrame frame = engine::RectTransform::FrameOf(element);
  // The rect's centre goes to canvas units first, then to pixels: a centre at (100, 50) on a
  // canvas with scale factor 2 is pixel (200, 100).
  const glm::vec4 drawn = frame.toCanvas * glm::vec4(frame.rect.center(), 0.0f, 1.0f);
  const glm::vec2 pixel = glm::vec2(drawn) * canvas->scaleFactor();
  // With the depth of `from` kept, the flight brings the prize no nearer to the camera, so its
  // size on screen follows its scale tween.
  const float depth = camera->WorldToScreenPoint(from).z;
  return camera->ScreenToWorldPoint(glm::vec3(pixel, depth));
}

}  // namespace

bool MisteryBox::CanShow() {
  const Badges* badges = BadgesOf(game());
  badgeIndex = badges != nullptr ? badges->GetRandomMistery() : -1;
  return badgeIndex != -1;
}

void MisteryBox::OnEnable() {
  // Switching just the component off and on leads here with shown_ still true, because OnDisable
  // returned early; the running tweens and the pose are left alone.
  if (shown_) {
    return;
  }
  shown_ = true;
  offered_ = true;
  engine::Transform& box = transform();
  // Lose leaves the box displaced and the spin leaves it turned. The bob below is a relative move,
  // so it needs the origin as its start.
  box.SetLocalPosition(glm::vec3(0.0f));
  box.SetLocalRotation(glm::identity<glm::quat>());
  box.SetLocalScale(glm::vec3(0.0f));
  engine::Tweens::Scale(box, 1.0f, kAppearTime).SetEase(engine::Ease::OutBack);
  // The 0.5 s delay equals the scale-in time, so bob and spin begin on a full-size box. The spin
  // restarts where its full turn ended, without a visible jump.
  engine::Tweens::LocalMoveBy(box, glm::vec3(0.0f, kBobHeight, 0.0f), kBobTime)
      .SetDelay(kIdleDelay)
      .SetLoops(-1, engine::LoopType::Yoyo);
  engine::Tweens::LocalRotate(box, glm::vec3(0.0f, 360.0f, 0.0f), kSpinTime,
                              engine::RotateMode::LocalAxisAdd)
      .SetDelay(kIdleDelay)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
  if (engine::ParticleSystem* particles = glow.Get()) {
    particles->Play();
  }
  if (engine::Transform* offer = TransformOf(unlockButton)) {
    offer->gameObject().SetActive(true);
    offer->SetLocalScale(glm::vec3(1.0f));  // a pulse cut short last time left it larger
    engine::Tweens::Scale(*offer, kPulseScale, kPulseTime)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (engine::Transform* decline = TransformOf(loseButton)) {
    decline->gameObject().SetActive(true);
    decline->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(*decline, 1.0f, kLoseAppear).SetDelay(kLoseDelay);
  }
}

void MisteryBox::OnDisable() {
  if (gameObject().activeInHierarchy()) {
    return;
  }
  shown_ = false;
  offered_ = false;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    engine::Rigidbody* part = bodies[i].Get();
    if (part == nullptr) {
      continue;
    }
    // The part leaves the simulation before its pose is written, or physics could move it off
    // again. An empty link is skipped but keeps its index, which the three lists share.
    part->SetIsKinematic(true);
    part->transform().SetLocalPosition(positions[i]);
    part->transform().SetLocalEulerAngles(angles[i]);
  }
  // The idle loops have no end of their own; left running, they would overlap with those of the
  // next entrance.
  engine::Tweens::Kill(transform());
  if (engine::Transform* offer = TransformOf(unlockButton)) {
    engine::Tweens::Kill(*offer);
  }
}

void MisteryBox::HideOffers() {
  if (engine::Transform* offer = TransformOf(unlockButton)) {
    engine::Tweens::Kill(*offer);
  }
  SetShown(unlockButton, false);
  SetShown(loseButton, false);
}

engine::Tween MisteryBox::Open() {
  offered_ = false;
  if (engine::ParticleSystem* particles = glow.Get()) {
    particles->Stop();
  }
  HideOffers();
  const glm::vec3 centre = transform().position();
  if (Effect* effects = effect.Get()) {
    effects->Puff(centre);
    effects->Money();
    effects->Box();
  }
  for (const engine::Ref<engine::Rigidbody>& body : bodies) {
    if (engine::Rigidbody* part = body.Get()) {
      // Forces do not move a kinematic body, so the part is released before it is pushed.
      part->SetIsKinematic(false);
      part->AddExplosionForce(kExplosionForce, centre, kExplosionRadius);
      part->AddTorque(engine::Random::OnUnitSphere() * kTorque, engine::ForceMode::Impulse);
    }
  }

  Game* owner = game();
  Badges* badges = BadgesOf(owner);
  const Badge* prize = badges != nullptr ? badges->GetBadge(badgeIndex) : nullptr;
  const Badge* icon = owner != nullptr ? owner->badgesIcon.Get() : nullptr;
  engine::Transform* hud = icon != nullptr ? icon->transform().parent() : nullptr;
  const std::optional<glm::vec3> landing =
      hud != nullptr ? DrawnSpot(*hud, centre) : std::optional<glm::vec3>();
  engine::Sequence flight = engine::Tweens::NewSequence();
  engine::Ref<engine::GameObject> copy;
  if (prize != nullptr) {
    // With a landing point the copy has no parent and flies in world space. Without one it becomes
    // a child of the HUD element and flies to local zero. The start is set as a world position,
    // which suits both.
    engine::GameObject& made = engine::Instantiate(prize->gameObject(), landing ? nullptr : hud);
    engine::Transform& place = made.transform();
    place.SetPosition(centre);
    place.SetLocalEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    place.SetLocalScale(glm::vec3(0.0f));
    copy = made;
    // Growing, waiting and flying take 0.5 + 1 + 0.5 = 2 s; the shrink is joined to the flight and
    // adds no time.
    flight
        .Append(
            engine::Tweens::Scale(place, kPrizeScale, kPrizeGrow).SetEase(engine::Ease::OutBack))
        .AppendInterval(kPrizeShow)
        .Append(landing ? engine::Tweens::Move(place, *landing, kPrizeFlight)
                        : engine::Tweens::LocalMove(place, glm::vec3(0.0f), kPrizeFlight))
        .Join(engine::Tweens::Scale(place, 1.0f, kPrizeFlight));
  } else {
    // Content without the prize's model still awards it, after the flight's time.
    flight.AppendInterval(kPrizeGrow + kPrizeShow + kPrizeFlight);
  }
  const engine::Ref<Badges> awarding(badges);
  const int index = badgeIndex;
  // The callback holds its own links and a copy of the index instead of the box, so the award does
  // not depend on the box's state when the flight ends.
  flight.AppendCallback([copy, awarding, index] {
    if (engine::GameObject* shown = copy.Get()) {
      engine::Destroy(*shown);
    }
    if (Badges* panel = awarding.Get()) {
      panel->UnlockAndSelect(index);
    }
  });
  return flight;
}

engine::Tween MisteryBox::Lose() {
  offered_ = false;
  HideOffers();
  if (engine::ParticleSystem* particles = glow.Get()) {
    particles->Stop();
  }
  // The bob also writes the local position and would fight the slide. Killing after the slide was
  // created would stop the slide too.
  engine::Tweens::Kill(transform());
  return engine::Tweens::LocalMoveBy(transform(), kLoseMove, kLoseTime);
}

// Takes the current local poses as the rest poses; clearing first lets a repeated call replace the
// lists instead of extending them.
void MisteryBox::Fill() {
  bodies.clear();
  positions.clear();
  angles.clear();
  for (engine::Rigidbody* part : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
    bodies.emplace_back(*part);
    positions.push_back(part->transform().localPosition());
    angles.push_back(part->transform().localEulerAngles());
  }
}
