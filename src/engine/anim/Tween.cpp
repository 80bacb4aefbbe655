/*
 * Implements the chainable settings, controls and queries of the tween handles. Calls resolve the
 * handle's slot and generation to the pooled record, and do nothing or give a neutral answer when
 * that fails. The setters only store values in the record, which the player reads when it starts
 * and advances the tween, while Kill and Complete go through TweenManager, which decides when the
 * record is released. From differs from the rest: it reads and writes the animated property at
 * once.
 */
#include "engine/anim/Tween.h"

#include <limits>

#include "engine/anim/Sequence.h"
#include "engine/anim/TweenState.h"
#include "engine/core/Log.h"

namespace engine {

template <class Self>
detail::TweenState* TweenControl<Self>::State() const {
  detail::TweenState* state = TweenManager::Resolve(ref_);
  // A killed record keeps its slot and generation until the sweep, so Resolve still finds it; this
  // test makes the handle go dead at the moment of the kill.
  return state != nullptr && !state->killed ? state : nullptr;
}

// Drops a curve set earlier, because EasedFraction looks at useCurve first, but leaves the
// overshoot and period at their present values.
template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
  if (detail::TweenState* state = State()) {
    state->ease = ease;
    state->useCurve = false;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
  if (detail::TweenState* state = State()) {
    state->ease = ease;
    state->useCurve = false;
    state->overshootOrAmplitude = overshootOrAmplitude;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease, float amplitude, float period) {
  if (detail::TweenState* state = State()) {
    state->ease = ease;
    state->useCurve = false;
    state->overshootOrAmplitude = amplitude;
    state->period = period;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(const Curve& curve) {
  if (detail::TweenState* state = State()) {
    state->curve = curve;
    state->useCurve = true;
  }
  return self();
}

// Still accepted while the delay is running, and the time already waited counts: raising 1 to 3
// after 0.5 seconds leaves 2.5 to wait.
template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
  detail::TweenState* state = State();
  if (state != nullptr && !state->isSequenced && !state->started) {
    state->delay = seconds;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType loopType) {
  detail::TweenState* state = State();
  if (state != nullptr && !state->isSequenced) {
    // The player relies on this range: a negative count means endless, and any other is at least
    // 1, so a complete tween has a last loop to rest in.
    state->loops = loops == 0 ? 1 : (loops < -1 ? -1 : loops);
    state->loopType = loopType;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetRelative(bool relative) {
  if (detail::TweenState* state = State()) {
    state->relative = relative;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetId(std::int64_t id) {
  if (detail::TweenState* state = State()) {
    state->id = id;
    state->hasId = true;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(ObjectHandle target) {
  if (detail::TweenState* state = State()) {
    state->target = target;
    state->hasTarget = true;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetTimeScale(float timeScale) {
  if (detail::TweenState* state = State()) {
    state->timeScale = timeScale;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetTimeScaleIndependent(bool independent) {
  if (detail::TweenState* state = State()) {
    state->timeScaleIndependent = independent;
  }
  return self();
}

// Refused for a nested tween, whose record is released together with its sequence.
template <class Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
  detail::TweenState* state = State();
  if (state != nullptr && !state->isSequenced) {
    state->autoKill = autoKill;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnStart(TweenCallback callback) {
  if (detail::TweenState* state = State()) {
    state->onStart = std::move(callback);
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(TweenCallback callback) {
  if (detail::TweenState* state = State()) {
    state->onUpdate = std::move(callback);
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnStepComplete(TweenCallback callback) {
  if (detail::TweenState* state = State()) {
    state->onStepComplete = std::move(callback);
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnComplete(TweenCallback callback) {
  if (detail::TweenState* state = State()) {
    state->onComplete = std::move(callback);
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnKill(TweenCallback callback) {
  if (detail::TweenState* state = State()) {
    state->onKill = std::move(callback);
  }
  return self();
}

// TweenManager::Kill turns nested tweens away, so calling this on one leaves it in its sequence.
template <class Self>
void TweenControl<Self>::Kill(bool complete) {
  if (detail::TweenState* state = State()) {
    TweenManager::Kill(*state, complete);
  }
}

template <class Self>
void TweenControl<Self>::Complete(bool withCallbacks) {
  if (detail::TweenState* state = State()) {
    TweenManager::Complete(*state, withCallbacks);
  }
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
  return State() != nullptr;
}

template <class Self>
bool TweenControl<Self>::IsComplete() const {
  // Resolve is used instead of State() so that a tween that completed and was auto-killed in this
  // pass still reports complete until its record is released.
  const detail::TweenState* state = TweenManager::Resolve(ref_);
  return state != nullptr && state->complete;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
  const detail::TweenState* state = State();
  return state != nullptr && !state->complete;
}

template <class Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
  const detail::TweenState* state = State();
  if (state == nullptr) {
    return 0.0f;
  }
  if (!includeLoops) {
    return state->LoopDuration();
  }
  return state->loops < 0 ? std::numeric_limits<float>::infinity() : state->FullDuration();
}

template <class Self>
int TweenControl<Self>::CompletedLoops() const {
  const detail::TweenState* state = State();
  return state != nullptr ? state->completedLoops : 0;
}

// The members are defined in this source file, so each handle type needs its instantiation here; a
// new one without it would fail to link.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// With the property at 10 and an end value of 4, the tween runs from 4 to 10 (change 6); when
// relative, it runs from 14 to 10 (change −4).
Tween& Tween::From(bool relative) {
  detail::TweenState* state = State();
  if (state == nullptr || state->started || state->kind != detail::TweenKind::Value) {
    Log::Warning("Tween::From: only a value tween that has not started can run from a value");
    return *this;
  }
  const glm::vec4 current = state->getter();
  state->start = relative ? current + state->end : state->end;
  state->end = current;
  state->change = state->end - state->start;
  // Makes StartUp keep these values instead of capturing new ones, so a later SetRelative has no
  // effect.
  state->isFrom = true;
  state->setter(state->start);
  return *this;
}

}  // namespace engine
