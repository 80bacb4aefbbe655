#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSettings.h"

namespace engine {

class Transform;

// Tweens of a transform's pose. Each has the transform as its target, so Tweens::Kill(transform)
// stops them, and a tween whose transform has been destroyed ends quietly. Start values are read
// at start-up, like every tween's.
namespace Tweens {

// World position / local position to the given value.
Tween Move(Transform& transform, glm::vec3 end, float duration);
Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
// Adds `by` to the position step by step, so several of these, and other code moving the
// transform, add up.
Tween MoveBy(Transform& transform, glm::vec3 by, float duration);
Tween LocalMoveBy(Transform& transform, glm::vec3 by, float duration);

// World / local rotation to Euler angles (degrees), tweening the angles as RotateMode says.
Tween Rotate(Transform& transform, glm::vec3 endEuler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, glm::vec3 endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
// Slerps to the rotation; overshooting eases are clipped at the end.
Tween RotateQuaternion(Transform& transform, glm::quat end, float duration);
Tween LocalRotateQuaternion(Transform& transform, glm::quat end, float duration);

// Local scale.
Tween Scale(Transform& transform, glm::vec3 end, float duration);
Tween Scale(Transform& transform, float end, float duration);
Tween ScaleBy(Transform& transform, glm::vec3 by, float duration);

// Punches of local scale, local position and local Euler angles; each ends exactly where it began.
Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

}  // namespace Tweens
}  // namespace engine
