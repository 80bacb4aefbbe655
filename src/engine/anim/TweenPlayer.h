#pragma once

#include "engine/anim/TweenState.h"

namespace engine::detail {

// Playback of one tween or sequence: start-up, stepping, nested seeking and completion, with the
// callbacks in the order value → OnUpdate → OnStepComplete (per loop) → OnComplete. Any of them
// may find the tween killed by a callback and stop there.

// Advances a top-level tween by `step` seconds of its own time, delay first.
void Advance(TweenState& state, float step);

// Jumps to the end of the last loop and fires OnComplete. A sequence then fires the callbacks on
// its timeline only when withSequenceCallbacks is set; its nested tweens' own callbacks always
// fire. Infinite loops cannot complete and are left alone.
void GoToEnd(TweenState& state, bool withSequenceCallbacks);

// Runs a user callback; an exception is logged rather than let through the tween pass.
void Fire(const TweenCallback& callback);

}  // namespace engine::detail
