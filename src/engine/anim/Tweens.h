#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/InlineFunction.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSettings.h"
#include "engine/core/Object.h"

namespace engine {

using TweenGetter = InlineFunction<glm::vec4()>;
using TweenSetter = InlineFunction<void(glm::vec4)>;

// Making tweens and killing them by what they animate.
//
//   Tween t = Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.25f)
//                 .SetEase(Ease::OutBack)
//                 .SetTarget(image);
//
// The getter is read once, at start-up (the first update after the delay), and the setter is
// called every update. Value types: float, glm::vec2, glm::vec3, glm::vec4 (colours) and
// glm::quat (which slerps along the short arc and clips overshooting eases). A new tween eases
// OutQuad, plays once and kills itself when done; it first moves in the next tween pass.
// Getters and setters whose captures exceed 64 bytes are moved to the heap once.
namespace Tweens {

namespace detail {

template <class T>
struct Packing;
template <>
struct Packing<float> {
  static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
  static float Unpack(glm::vec4 v) { return v.x; }
};
template <>
struct Packing<glm::vec2> {
  static glm::vec4 Pack(glm::vec2 v) { return {v, 0.0f, 0.0f}; }
  static glm::vec2 Unpack(glm::vec4 v) { return {v.x, v.y}; }
};
template <>
struct Packing<glm::vec3> {
  static glm::vec4 Pack(glm::vec3 v) { return {v, 0.0f}; }
  static glm::vec3 Unpack(glm::vec4 v) { return {v.x, v.y, v.z}; }
};
template <>
struct Packing<glm::vec4> {
  static glm::vec4 Pack(glm::vec4 v) { return v; }
  static glm::vec4 Unpack(glm::vec4 v) { return v; }
};
template <>
struct Packing<glm::quat> {
  static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat Unpack(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

template <class T, class Getter>
TweenGetter PackGetter(Getter getter) {
  return [getter = std::move(getter)]() mutable { return Packing<T>::Pack(T(getter())); };
}
template <class T, class Setter>
TweenSetter PackSetter(Setter setter) {
  return [setter = std::move(setter)](glm::vec4 v) mutable { setter(Packing<T>::Unpack(v)); };
}

enum class Shape { Value, Quaternion, Rotation, Punch, Blend };

Tween Make(Shape shape, TweenGetter getter, TweenSetter setter, glm::vec4 end, float duration,
           RotateMode mode = RotateMode::Fast, int vibrato = 10, float elasticity = 1.0f);

}  // namespace detail

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

template <Tweenable T, class Getter, class Setter>
requires std::is_invocable_r_v<T, Getter&> && std::is_invocable_v<Setter&, T> Tween
To(Getter getter, Setter setter, T endValue, float duration) {
  return detail::Make(std::same_as<T, glm::quat> ? detail::Shape::Quaternion : detail::Shape::Value,
                      detail::PackGetter<T>(std::move(getter)),
                      detail::PackSetter<T>(std::move(setter)), detail::Packing<T>::Pack(endValue),
                      duration);
}

Sequence NewSequence();

// Kill every top-level tween with this target (or id); nested tweens go only with their
// sequence. With complete, each first jumps to its end and fires OnComplete.
void Kill(ObjectHandle target, bool complete = false);
inline void Kill(const Object& target, bool complete = false) {
  Kill(target.handle(), complete);
}
void KillById(std::int64_t id, bool complete = false);
void KillAll(bool complete = false);

// Turns a rotation to the Euler angles endEuler (degrees) by tweening the angles themselves, the
// way RotateMode says; with SetRelative the angles are added to the start's.
template <class Getter, class Setter>
requires std::is_invocable_r_v<glm::quat, Getter&> && std::is_invocable_v<Setter&, glm::quat> Tween
Rotate(Getter getter, Setter setter, glm::vec3 endEuler, float duration,
       RotateMode mode = RotateMode::Fast) {
  return detail::Make(detail::Shape::Rotation, detail::PackGetter<glm::quat>(std::move(getter)),
                      detail::PackSetter<glm::quat>(std::move(setter)), glm::vec4(endEuler, 0.0f),
                      duration, mode);
}

// Swings the property out by `punch` and back, `vibrato` times a second, ending exactly on the
// value it started from. Each swing eases OutQuad whatever ease is set.
template <class Getter, class Setter>
requires std::is_invocable_r_v<glm::vec3, Getter&> && std::is_invocable_v<Setter&, glm::vec3> Tween
Punch(Getter getter, Setter setter, glm::vec3 punch, float duration, int vibrato = 10,
      float elasticity = 1.0f) {
  return detail::Make(detail::Shape::Punch, detail::PackGetter<glm::vec3>(std::move(getter)),
                      detail::PackSetter<glm::vec3>(std::move(setter)), glm::vec4(punch, 0.0f),
                      duration, RotateMode::Fast, vibrato, elasticity);
}

// Adds `by` to the property over the duration, one increment per update, so that several such
// tweens and any other code changing the property add up instead of overwriting each other.
template <class Getter, class Setter>
requires std::is_invocable_r_v<glm::vec3, Getter&> && std::is_invocable_v<Setter&, glm::vec3> Tween
BlendBy(Getter getter, Setter setter, glm::vec3 by, float duration) {
  return detail::Make(detail::Shape::Blend, detail::PackGetter<glm::vec3>(std::move(getter)),
                      detail::PackSetter<glm::vec3>(std::move(setter)), glm::vec4(by, 0.0f),
                      duration);
}

}  // namespace Tweens
}  // namespace engine
