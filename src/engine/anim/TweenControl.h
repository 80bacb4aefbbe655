#pragma once

#include <cstdint>

#include "engine/anim/Curve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/InlineFunction.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenSettings.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct TweenState;
}

using TweenCallback = InlineFunction<void()>;

// The settings and controls that tweens and sequences share, on a weak handle: once the tween
// has been killed every call does nothing and the queries answer as for a dead tween. Setters
// return the handle so they chain. Each On... setter replaces the previous callback of its kind.
//
// Settings are read at start-up (the first update after the delay), so they must be given in
// the frame the tween is created. A tween added to a sequence keeps its ease and callbacks, but
// its delay, loops and auto-kill were taken over by the sequence when it was added.
template <class Self>
class TweenControl {
 public:
  // Back and Elastic take an overshoot or an amplitude, Elastic also a period.
  Self& SetEase(Ease ease);
  Self& SetEase(Ease ease, float overshootOrAmplitude);
  Self& SetEase(Ease ease, float amplitude, float period);
  // The curve maps elapsed / duration to the eased fraction.
  Self& SetEase(const Curve& curve);
  Self& SetDelay(float seconds);
  // 0 means 1, and anything below −1 means −1: loop for ever.
  Self& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // The end value is taken as an offset from the start value captured at start-up.
  Self& SetRelative(bool relative = true);
  Self& SetId(std::int64_t id);
  // A tween whose target has been destroyed is killed quietly (OnKill runs, OnComplete does not).
  Self& SetTarget(ObjectHandle target);
  Self& SetTarget(const Object& target) { return SetTarget(target.handle()); }
  Self& SetTimeScale(float timeScale);
  // Steps with the frame's real time, unaffected by the game's time scale.
  Self& SetTimeScaleIndependent(bool independent = true);
  // When off, a completed tween stays alive (and its handle valid) until killed.
  Self& SetAutoKill(bool autoKill);

  Self& OnStart(TweenCallback callback);
  Self& OnUpdate(TweenCallback callback);
  Self& OnStepComplete(TweenCallback callback);
  Self& OnComplete(TweenCallback callback);
  Self& OnKill(TweenCallback callback);

  // Stops the tween where it is; with complete, it first jumps to its end and fires OnComplete
  // (refused for infinite loops, which are then only killed). OnKill always runs.
  void Kill(bool complete = false);
  // Jumps to the end and fires OnComplete; a sequence fires the callbacks on its timeline only
  // with withCallbacks.
  void Complete(bool withCallbacks = false);

  // Alive and not killed.
  bool IsActive() const;
  bool IsComplete() const;
  bool IsPlaying() const;
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  TweenRef ref() const { return ref_; }

 protected:
  TweenControl() = default;
  explicit TweenControl(TweenRef ref) : ref_(ref) {}

  // Null once the tween is dead (or killed and waiting for the end of the pass).
  detail::TweenState* State() const;
  Self& self() { return static_cast<Self&>(*this); }

  TweenRef ref_;
};

}  // namespace engine
