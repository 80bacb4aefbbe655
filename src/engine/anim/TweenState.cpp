/*
 * Returns a pooled tween record to its defaults before it serves another tween. The slot,
 * generation and inUse fields are left as they are, so the record keeps its place in the pool
 * across a reset.
 */
#include "engine/anim/TweenState.h"

namespace engine::detail {

void TweenState::Reset() {
  killed = false;
  isSequenced = false;
  passed = 0;
  killNextPass = false;
  kind = TweenKind::Value;
  target = {};
  hasTarget = false;
  id = 0;
  hasId = false;
  duration = 0.0f;
  delay = 0.0f;
  // One loop, not zero: FullDuration multiplies by this count.
  loops = 1;
  loopType = LoopType::Restart;
  ease = Ease::OutQuad;
  overshootOrAmplitude = kDefaultOvershoot;
  period = 0.0f;
  useCurve = false;
  timeScale = 1.0f;
  timeScaleIndependent = false;
  relative = false;
  isFrom = false;
  autoKill = true;
  rotateMode = RotateMode::Fast;
  vibrato = 10;
  elasticity = 1.0f;
  delayComplete = false;
  elapsedDelay = 0.0f;
  started = false;
  complete = false;
  completedLoops = 0;
  position = 0.0f;
  start = end = change = blended = glm::vec4(0.0f);
  startRotation = endRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  getter.Reset();
  setter.Reset();
  onStart.Reset();
  onUpdate.Reset();
  onStepComplete.Reset();
  onComplete.Reset();
  onKill.Reset();
  // Clearing a vector destroys its elements but keeps its allocation, so a reused sequence can
  // often refill its timeline without allocating.
  items.clear();
  callbacks.clear();
  lastInsertion = 0.0f;
}

}  // namespace engine::detail
