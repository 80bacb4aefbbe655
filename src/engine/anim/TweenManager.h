#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct TweenState;
}

// A weak reference to a pooled tween: a slot and the generation the slot had when the tween took
// it, so a reference to a tween that has since been killed resolves to nothing.
struct TweenRef {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

// Owns every tween and sequence and runs them once per frame, at the tween pass of the frame.
// Records are pooled: once the pool and its lists have grown to the working set, creating,
// running and killing tweens allocates nothing.
//
// Kill rules: killed from ordinary code, a tween is removed and its OnKill runs at once; killed
// while the pass runs (from a tween callback), or completed with auto-kill, it is only marked and
// removed, with OnKill, when the pass ends, unless the pass had already run it before the kill:
// then it goes, with OnKill, at the end of the next pass. Tweens created during the pass first
// advance in the next pass.
class TweenManager {
 public:
  static void Update(float deltaTime, float unscaledDeltaTime);

  // Scales the step of every tween, on top of each tween's own time scale.
  static void SetTimeScale(float timeScale);
  static float timeScale();

  // Top-level tweens and sequences that are alive (nested ones are counted with their sequence).
  static int ActiveCount();

  static void KillAll(bool complete);
  // Only top-level tweens are found; a tween added to a sequence goes with its sequence.
  static void KillTarget(ObjectHandle target, bool complete);
  static void KillId(std::int64_t id, bool complete);

  // For the tween handles and factories of this folder.
  static detail::TweenState& Spawn();
  static detail::TweenState* Resolve(TweenRef ref);
  static TweenRef RefOf(const detail::TweenState& state);
  static void Kill(detail::TweenState& state, bool complete);
  static void Complete(detail::TweenState& state, bool withSequenceCallbacks);
  // Takes the tween out of the top-level list; from now on its sequence drives it.
  static void Adopt(detail::TweenState& state);
};

}  // namespace engine
