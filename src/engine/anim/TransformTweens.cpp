/*
 * Adapts a Transform to the generic tweens. Each function wraps one property in a getter and a
 * setter, passes them to To, BlendBy, Rotate or Punch, and tags the result with the transform as
 * its target. That tag is essential: the lambdas dereference the transform unchecked and rely on
 * the target check made before they are called.
 */
#include "engine/anim/TransformTweens.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::Tweens {

namespace {

// The tween pass checks the target before every getter or setter call, so the Ref resolves here.
struct Pose {
  // A Ref rather than a plain reference, because the tween outlives the call that creates it.
  Ref<Transform> transform;

  // No null check here, so a Pose may be used only where the target has been checked.
  Transform& operator*() const { return *transform.Get(); }
};

}  // namespace

Tween Move(Transform& transform, glm::vec3 end, float duration) {
  // The lambdas capture this by value, since the local is gone once the function returns.
  const Pose t{transform};
  return To([t] { return (*t).position(); }, [t](glm::vec3 v) { (*t).SetPosition(v); }, end,
            duration)
      .SetTarget(transform);
}

Tween LocalMove(Transform& transform, glm::vec3 end, float duration) {
  const Pose t{transform};
  // Works in the parent's space, so the object still follows its parent while it moves.
  return To([t] { return (*t).localPosition(); }, [t](glm::vec3 v) { (*t).SetLocalPosition(v); },
            end, duration)
      .SetTarget(transform);
}

Tween MoveBy(Transform& transform, glm::vec3 by, float duration) {
  const Pose t{transform};
  // Takes an amount to move by, not a destination as To does.
  return BlendBy([t] { return (*t).position(); }, [t](glm::vec3 v) { (*t).SetPosition(v); }, by,
                 duration)
      .SetTarget(transform);
}

Tween LocalMoveBy(Transform& transform, glm::vec3 by, float duration) {
  const Pose t{transform};
  return BlendBy([t] { return (*t).localPosition(); },
                 [t](glm::vec3 v) { (*t).SetLocalPosition(v); }, by, duration)
      .SetTarget(transform);
}

Tween Rotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode) {
  const Pose t{transform};
  // The lambda arguments select the generic Rotate that takes a getter and a setter, not this
  // function, so it does not call itself.
  return Rotate([t] { return (*t).rotation(); }, [t](glm::quat q) { (*t).SetRotation(q); },
                endEuler, duration, mode)
      .SetTarget(transform);
}

Tween LocalRotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode) {
  const Pose t{transform};
  return Rotate([t] { return (*t).localRotation(); },
                [t](glm::quat q) { (*t).SetLocalRotation(q); }, endEuler, duration, mode)
      .SetTarget(transform);
}

Tween RotateQuaternion(Transform& transform, glm::quat end, float duration) {
  const Pose t{transform};
  // The end is already a quaternion, so it goes straight to To, with no Euler angles and no
  // RotateMode.
  return To([t] { return (*t).rotation(); }, [t](glm::quat q) { (*t).SetRotation(q); }, end,
            duration)
      .SetTarget(transform);
}

Tween LocalRotateQuaternion(Transform& transform, glm::quat end, float duration) {
  const Pose t{transform};
  return To([t] { return (*t).localRotation(); }, [t](glm::quat q) { (*t).SetLocalRotation(q); },
            end, duration)
      .SetTarget(transform);
}

Tween Scale(Transform& transform, glm::vec3 end, float duration) {
  const Pose t{transform};
  return To([t] { return (*t).localScale(); }, [t](glm::vec3 v) { (*t).SetLocalScale(v); }, end,
            duration)
      .SetTarget(transform);
}

Tween Scale(Transform& transform, float end, float duration) {
  // Spreads one factor over the three axes: 1.5 becomes (1.5, 1.5, 1.5).
  return Scale(transform, glm::vec3(end), duration);
}

Tween ScaleBy(Transform& transform, glm::vec3 by, float duration) {
  const Pose t{transform};
  // Here by is an amount of change, so it must not be given as the final scale.
  return BlendBy([t] { return (*t).localScale(); }, [t](glm::vec3 v) { (*t).SetLocalScale(v); }, by,
                 duration)
      .SetTarget(transform);
}

Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                 float elasticity) {
  const Pose t{transform};
  return Punch([t] { return (*t).localScale(); }, [t](glm::vec3 v) { (*t).SetLocalScale(v); },
               punch, duration, vibrato, elasticity)
      .SetTarget(transform);
}

Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                    float elasticity) {
  const Pose t{transform};
  // Punches the local position although the name doesn't say so, so the direction is read in the
  // parent's space.
  return Punch([t] { return (*t).localPosition(); }, [t](glm::vec3 v) { (*t).SetLocalPosition(v); },
               punch, duration, vibrato, elasticity)
      .SetTarget(transform);
}

Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                    float elasticity) {
  const Pose t{transform};
  // Uses Euler angles where the other rotations use quaternions, because a punch is a vector of
  // three components. The getter and setter must therefore both work in local Euler angles.
  return Punch([t] { return (*t).localEulerAngles(); },
               [t](glm::vec3 v) { (*t).SetLocalEulerAngles(v); }, punch, duration, vibrato,
               elasticity)
      .SetTarget(transform);
}

}  // namespace engine::Tweens
