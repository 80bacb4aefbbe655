#include "engine/anim/TweenManager.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/TweenPlayer.h"
#include "engine/anim/TweenState.h"

namespace engine {

namespace {

using detail::TweenState;

struct Pool {
  // unique_ptr keeps every record at a fixed address while the table grows, so sequences can
  // point at their nested tweens and a pass can hold on to the record it is running.
  std::vector<std::unique_ptr<TweenState>> slots;
  std::vector<std::uint32_t> freeSlots;
  // Top-level tweens in creation order; killed and newly nested ones leave it at the next sweep.
  std::vector<TweenState*> active;
  std::vector<TweenState*> dying;
  float timeScale = 1.0f;
  bool inPass = false;
  // Counts tween passes; a record stamped with the running pass's number has had its turn.
  std::uint64_t pass = 0;
  const TweenState* running = nullptr;
  bool sweeping = false;
  // Depth of playback started from outside the pass (Complete, Kill(true)); callbacks fired there
  // may kill tweens, including the one whose callback is running, so removal waits until it ends.
  int busy = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

void Release(TweenState& state) {
  Pool& pool = ThePool();
  if (state.kind == detail::TweenKind::Sequence) {
    for (const detail::SequenceItem& item : state.items) {
      if (item.tween != nullptr) {
        Release(*item.tween);
      }
    }
  }
  const TweenCallback onKill = std::move(state.onKill);
  state.Reset();
  state.inUse = false;
  ++state.generation;
  pool.freeSlots.push_back(state.slot);
  detail::Fire(onKill);
}

// Killed from a callback while the pass runs, a tween that has already had its turn in this pass
// is collected when the next pass reaches it; any other waits only for the end of this pass.
void MarkKilled(TweenState& state) {
  const Pool& pool = ThePool();
  state.killed = true;
  if (pool.inPass && state.passed == pool.pass && &state != pool.running) {
    state.killNextPass = true;
  }
}

void Sweep() {
  Pool& pool = ThePool();
  if (pool.sweeping) {
    return;
  }
  pool.sweeping = true;
  for (;;) {
    pool.dying.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pool.active.size(); ++i) {
      TweenState* state = pool.active[i];
      if (state->killed && !state->killNextPass) {
        pool.dying.push_back(state);
      } else if (!state->isSequenced) {
        pool.active[kept++] = state;
      }
    }
    pool.active.resize(kept);
    if (pool.dying.empty()) {
      break;
    }
    // OnKill callbacks may kill more tweens; the next round collects them.
    for (TweenState* state : pool.dying) {
      Release(*state);
    }
  }
  pool.sweeping = false;
}

void SweepIfIdle() {
  const Pool& pool = ThePool();
  if (!pool.inPass && pool.busy == 0) {
    Sweep();
  }
}

template <class Match>
void KillMatching(Match match, bool complete) {
  Pool& pool = ThePool();
  ++pool.busy;
  // Tweens created by the callbacks fired here are new and survive.
  const std::size_t count = pool.active.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenState& state = *pool.active[i];
    if (!state.killed && !state.isSequenced && match(state)) {
      if (complete) {
        detail::GoToEnd(state, false);
      }
      MarkKilled(state);
    }
  }
  --pool.busy;
  SweepIfIdle();
}

}  // namespace

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  Pool& pool = ThePool();
  pool.inPass = true;
  ++pool.pass;
  const std::size_t count = pool.active.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenState& state = *pool.active[i];
    state.passed = pool.pass;
    state.killNextPass = false;
    if (state.killed || state.isSequenced) {
      continue;
    }
    if (state.hasTarget && detail::ResolveHandle(state.target) == nullptr) {
      state.killed = true;
      continue;
    }
    const float step = (state.timeScaleIndependent ? unscaledDeltaTime : deltaTime) *
                       pool.timeScale * state.timeScale;
    if (std::abs(step) < 1e-6f) {
      continue;
    }
    pool.running = &state;
    detail::Advance(state, step);
    pool.running = nullptr;
    if (state.complete && state.autoKill) {
      state.killed = true;
    }
  }
  pool.inPass = false;
  Sweep();
}

void TweenManager::SetTimeScale(float timeScale) {
  ThePool().timeScale = timeScale;
}
float TweenManager::timeScale() {
  return ThePool().timeScale;
}

int TweenManager::ActiveCount() {
  int count = 0;
  for (const TweenState* state : ThePool().active) {
    count += !state->killed && !state->isSequenced;
  }
  return count;
}

void TweenManager::KillAll(bool complete) {
  Pool& pool = ThePool();
  if (!pool.inPass) {
    // Killing everything also collects the tweens still waiting for the next pass to go.
    for (TweenState* state : pool.active) {
      state->killNextPass = false;
    }
  }
  KillMatching([](const TweenState&) { return true; }, complete);
}

void TweenManager::KillTarget(ObjectHandle target, bool complete) {
  KillMatching(
      [target](const TweenState& state) { return state.hasTarget && state.target == target; },
      complete);
}

void TweenManager::KillId(std::int64_t id, bool complete) {
  KillMatching([id](const TweenState& state) { return state.hasId && state.id == id; }, complete);
}

TweenState& TweenManager::Spawn() {
  Pool& pool = ThePool();
  TweenState* state = nullptr;
  if (!pool.freeSlots.empty()) {
    state = pool.slots[pool.freeSlots.back()].get();
    pool.freeSlots.pop_back();
  } else {
    pool.slots.push_back(std::make_unique<TweenState>());
    state = pool.slots.back().get();
    state->slot = static_cast<std::uint32_t>(pool.slots.size() - 1);
  }
  state->Reset();
  state->inUse = true;
  pool.active.push_back(state);
  return *state;
}

TweenState* TweenManager::Resolve(TweenRef ref) {
  Pool& pool = ThePool();
  if (ref.slot >= pool.slots.size()) {
    return nullptr;
  }
  TweenState* state = pool.slots[ref.slot].get();
  return state->inUse && state->generation == ref.generation ? state : nullptr;
}

TweenRef TweenManager::RefOf(const TweenState& state) {
  return {state.slot, state.generation};
}

void TweenManager::Kill(TweenState& state, bool complete) {
  if (!state.inUse || state.killed || state.isSequenced) {
    return;
  }
  if (complete) {
    Pool& pool = ThePool();
    ++pool.busy;
    detail::GoToEnd(state, false);
    --pool.busy;
  }
  MarkKilled(state);
  SweepIfIdle();
}

void TweenManager::Complete(TweenState& state, bool withSequenceCallbacks) {
  if (!state.inUse || state.killed || state.isSequenced) {
    return;
  }
  Pool& pool = ThePool();
  ++pool.busy;
  detail::GoToEnd(state, withSequenceCallbacks);
  --pool.busy;
  if (state.complete && state.autoKill) {
    MarkKilled(state);
  }
  SweepIfIdle();
}

void TweenManager::Adopt(TweenState& state) {
  state.isSequenced = true;
}

}  // namespace engine
