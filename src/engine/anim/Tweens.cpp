/*
 * Fills in pooled tween records for the templates in the header, which have already packed their
 * values, getters and setters to vec4 form. Make and NewSequence both spawn a record, set it up
 * and hand back a handle made from its reference. The kill functions pass straight through to the
 * manager.
 */
#include "engine/anim/Tweens.h"

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenState.h"

namespace engine::Tweens {

namespace detail {

Tween Make(Shape shape, TweenGetter getter, TweenSetter setter, glm::vec4 end, float duration,
           RotateMode mode, int vibrato, float elasticity) {
  using engine::detail::TweenKind;
  engine::detail::TweenState& state = TweenManager::Spawn();
  switch (shape) {
    case Shape::Value:
      state.kind = TweenKind::Value;
      break;
    case Shape::Quaternion:
      state.kind = TweenKind::Quaternion;
      // The packed value is ordered x, y, z, w but the glm constructor takes w first: the identity
      // arrives as (0, 0, 0, 1) and becomes quat(1, 0, 0, 0).
      state.endRotation = glm::quat(end.w, end.x, end.y, end.z);
      break;
    case Shape::Rotation:
      state.kind = TweenKind::Rotation;
      break;
    case Shape::Punch:
      state.kind = TweenKind::Punch;
      break;
    case Shape::Blend:
      state.kind = TweenKind::Blend;
      break;
  }
  state.getter = std::move(getter);
  state.setter = std::move(setter);
  state.end = end;
  state.duration = duration;
  state.rotateMode = mode;
  state.vibrato = vibrato;
  state.elasticity = elasticity;
  return Tween(TweenManager::RefOf(state));
}

}  // namespace detail

Sequence NewSequence() {
  engine::detail::TweenState& state = TweenManager::Spawn();
  state.kind = engine::detail::TweenKind::Sequence;
  // Replaces the OutQuad default of a fresh record.
  state.ease = Ease::Linear;
  return Sequence(TweenManager::RefOf(state));
}

void Kill(ObjectHandle target, bool complete) {
  TweenManager::KillTarget(target, complete);
}
void KillById(std::int64_t id, bool complete) {
  TweenManager::KillId(id, complete);
}
void KillAll(bool complete) {
  TweenManager::KillAll(complete);
}

}  // namespace engine::Tweens
