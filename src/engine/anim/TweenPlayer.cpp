/*
 * Moves tweens and sequences through time and fires their callbacks. Advance uses up the delay,
 * captures start values on the first run and works out a new Playhead, while GoToEnd aims straight
 * for the last one. Both finish in MoveTo, which stores the playhead, then writes the property
 * through ApplyValue or walks a sequence's items through ApplySequence. SeekNested calls MoveTo
 * again for each nested tween it moves, so the path is recursive. Callbacks may kill the tween
 * being played, so killed is tested before going on, and the record must outlive the call.
 */
#include "engine/anim/TweenPlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Rotation.h"

namespace engine::detail {

namespace {

// Update fires everything; Complete leaves out the callbacks placed on sequence timelines;
// Rewind (a restarting sequence resetting what it holds) fires nothing.
enum class Mode { Update, Complete, Rewind };

// Position is measured inside the current loop. A complete playhead has completedLoops equal to
// the loop count and, unless the duration is zero, rests at the loop's end rather than at 0 of the
// next.
struct Playhead {
  int completedLoops = 0;
  float position = 0.0f;
  bool complete = false;
};

// Values travel through getters and setters as x, y, z, w, while the glm::quat constructor takes w
// first.
glm::quat ToQuat(glm::vec4 v) {
  return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

bool TargetAlive(const TweenState& state) {
  return !state.hasTarget || ResolveHandle(state.target) != nullptr;
}

// The loop being played; a complete tween rests at the end of its last loop.
int PlayingLoop(int completedLoops, bool complete) {
  // After 3 of 3 loops this gives 2, so the yoyo direction and the incremental offset stay those
  // of the last loop played.
  return complete ? completedLoops - 1 : completedLoops;
}

float EasedFraction(const TweenState& state, float time) {
  if (state.useCurve) {
    // A zero duration counts as finished, which also avoids dividing by it.
    return state.duration > 0.0f ? state.curve.Evaluate(time / state.duration) : 1.0f;
  }
  return EaseValue(state.ease, time, state.duration, state.overshootOrAmplitude, state.period);
}

// Keeps the start both as a quaternion, for the axis-add modes, and as Euler angles, for the modes
// that tween angles. For axis-add and relative tweens the end value is already the change and is
// used unaltered.
void StartRotation(TweenState& state) {
  const glm::quat rotation = ToQuat(state.getter());
  state.startRotation = rotation;
  const glm::vec3 start = EulerAngles(rotation);
  glm::vec3 target(state.end);
  glm::vec3 change = target;
  const bool axisAdd =
      state.rotateMode == RotateMode::LocalAxisAdd || state.rotateMode == RotateMode::WorldAxisAdd;
  if (!axisAdd && !state.relative) {
    // A single-axis target whose start was read back in the other Euler representation would
    // otherwise turn about all three axes.
    const auto matches = [&start](glm::vec3 v) {
      return Approximately(v.x, start.x) + Approximately(v.y, start.y) +
             Approximately(v.z, start.z);
    };
    // The same orientation in its other Euler form. With a target of (100, 0, 0) and a start read
    // back as (80, 180, 180), no axis matches, but the flipped target (80, 180, 180) matches on
    // all three, so nothing turns.
    const glm::vec3 flipped(180.0f - target.x, target.y + 180.0f, target.z + 180.0f);
    if (matches(target) < 2 && matches(flipped) >= 2) {
      target = flipped;
    }
    if (state.rotateMode == RotateMode::Fast) {
      for (int i = 0; i < 3; ++i) {
        // Keeping exactly 360 matters for a start of 180: the change is then +180, where a wrapped
        // 0 would give −180 and turn the other way.
        const float end = target[i] == 360.0f ? 360.0f : std::fmod(target[i], 360.0f);
        float c = end - start[i];
        // Takes the shorter way round: from 350 to 10 the difference is −340, which becomes +20.
        if (std::abs(c) > 180.0f) {
          c += c > 0.0f ? -360.0f : 360.0f;
        }
        change[i] = c;
      }
    } else {
      change = target - start;
    }
  }
  state.start = glm::vec4(start, 0.0f);
  state.change = glm::vec4(change, 0.0f);
}

// Captures what the tween starts from. False when it cannot run at all.
bool StartUp(TweenState& state) {
  if (!TargetAlive(state)) {
    return false;
  }
  switch (state.kind) {
    case TweenKind::Value:
      if (!state.isFrom) {
        state.start = state.getter();
        if (state.relative) {
          state.end += state.start;
        }
        state.change = state.end - state.start;
      }
      break;
    case TweenKind::Quaternion:
      state.startRotation = ToQuat(state.getter());
      break;
    case TweenKind::Rotation:
      StartRotation(state);
      break;
    case TweenKind::Punch:
      state.start = state.getter();
      state.punch.Build(glm::vec3(state.end), state.duration, state.vibrato, state.elasticity);
      break;
    case TweenKind::Blend:
      // Blend has no start value; it remembers how much it has added so far, beginning at nothing.
      state.blended = glm::vec4(0.0f);
      state.change = state.end;
      break;
    case TweenKind::Sequence:
      if (state.items.empty()) {
        return false;
      }
      // A sequence's delay is a leading interval, so it recurs on every loop.
      if (state.delay > 0.0f) {
        for (SequenceItem& item : state.items) {
          item.start += state.delay;
        }
        // Lengthening the duration keeps the last items inside the loop: a delay of 2 before a
        // 3-second timeline gives loops of 5. Clearing the delay marks it as absorbed.
        state.duration += state.delay;
        state.delay = 0.0f;
      }
      // Both walks rely on items being ordered by start time; the stable sort keeps items that
      // share a start in the order they were added.
      std::stable_sort(
          state.items.begin(), state.items.end(),
          [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
      break;
  }
  return true;
}

void ApplyValue(TweenState& state) {
  if (!TargetAlive(state)) {
    // A nested tween with a dead target is merely skipped, so the rest of its sequence plays on.
    if (!state.isSequenced) {
      TweenManager::Kill(state, false);
    }
    return;
  }
  const int loop = PlayingLoop(state.completedLoops, state.complete);
  float time = state.position;
  if (state.loopType == LoopType::Yoyo && loop % 2 == 1) {
    // Odd loops run backwards. After two yoyo loops of 2 seconds the tween rests in loop 1 at
    // position 2, giving time 0, so it ends at its start value.
    time = state.duration - time;
  }
  const float k = EasedFraction(state, time);
  // Each finished loop adds one whole change: with a change of 3, halfway through loop 2 under a
  // linear ease, the offset is 3 × 2.5 = 7.5.
  const float increments =
      state.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  switch (state.kind) {
    case TweenKind::Value:
      state.setter(state.start + state.change * (k + increments));
      break;
    case TweenKind::Quaternion:
      state.setter(FromQuat(Slerp(state.startRotation, state.endRotation, k)));
      break;
    case TweenKind::Rotation: {
      const glm::vec3 turned = glm::vec3(state.change) * (k + increments);
      glm::quat rotation;
      if (state.rotateMode == RotateMode::LocalAxisAdd) {
        rotation = state.startRotation * Euler(turned);
      } else if (state.rotateMode == RotateMode::WorldAxisAdd) {
        rotation = Euler(turned) * state.startRotation;
      } else {
        rotation = Euler(glm::vec3(state.start) + turned);
      }
      state.setter(FromQuat(rotation));
      break;
    }
    case TweenKind::Punch:
      // A punch follows its own shape over raw time, so the ease is not applied.
      state.setter(state.start + glm::vec4(state.punch.Evaluate(time), 0.0f));
      break;
    case TweenKind::Blend: {
      const glm::vec4 accumulated = state.change * (k + increments);
      // Only the difference since the last write is added, so movement made by other code
      // survives: with 4 already added and 6 due, this adds 2.
      state.setter(state.getter() + (accumulated - state.blended));
      state.blended = accumulated;
      break;
    }
    case TweenKind::Sequence:
      break;
  }
}

// Declared early because SeekNested and MoveTo call each other through ApplySequence.
void MoveTo(TweenState& state, Playhead to, Mode mode, bool firstTime);

float LocalTime(const TweenState& state) {
  if (state.complete) {
    return state.FullDuration();
  }
  return static_cast<float>(state.completedLoops) * state.duration + state.position;
}

// Inverse of LocalTime, for finite loop counts. With 3 loops of 2 seconds, time 4.5 gives loop 2
// at position 0.5.
Playhead PlayheadAt(const TweenState& state, float time) {
  if (state.duration <= 0.0f) {
    return {state.loops, 0.0f, true};
  }
  if (time >= state.FullDuration()) {
    return {state.loops, state.duration, true};
  }
  // The cap keeps rounding in the division from producing a loop past the last one.
  const int loop = std::min(static_cast<int>(std::floor(time / state.duration)), state.loops - 1);
  return {loop, time - static_cast<float>(loop) * state.duration, false};
}

// Sends a nested tween to `time` on its own clock, starting it up the first time it is reached.
void SeekNested(TweenState& nested, float time, Mode mode) {
  time = std::clamp(time, 0.0f, nested.FullDuration());
  const bool firstTime = !nested.started;
  if (firstTime) {
    // A tween that was never started has changed nothing, so a rewind leaves it alone and its
    // start value is still captured when playback first reaches it.
    if (mode == Mode::Rewind || !StartUp(nested)) {
      return;
    }
    // An unchanged time means the tween is already in place, typically finished and clamped to its
    // end; leaving here keeps its OnUpdate from firing on every later step.
    nested.started = true;
  } else if (time == LocalTime(nested)) {
    return;
  }
  MoveTo(nested, PlayheadAt(nested, time), mode, firstTime);
}

// Puts everything the sequence holds back at its start, latest first so that the earliest
// item's start value is the one left on a shared property.
void RewindNested(TweenState& sequence) {
  for (std::size_t i = sequence.items.size(); i-- > 0;) {
    TweenState* nested = sequence.items[i].tween;
    if (nested != nullptr && nested->started) {
      SeekNested(*nested, 0.0f, Mode::Rewind);
    }
  }
}

void WalkForward(TweenState& sequence, float from, float to, Mode mode, bool fireAtZero) {
  for (std::size_t i = 0; i < sequence.items.size(); ++i) {
    const SequenceItem& item = sequence.items[i];
    if (item.tween == nullptr) {
      // The range excludes `from` and includes `to`, so a callback on the border of two steps
      // fires once: at 2, it fires in the step 1 to 2 and not in 2 to 3. A callback at 0 has no
      // earlier step to fall in, hence fireAtZero.
      const bool crossed =
          (from < item.start && item.start <= to) || (fireAtZero && item.start == 0.0f);
      if (crossed && mode == Mode::Update) {
        Fire(sequence.callbacks[static_cast<std::size_t>(item.callback)]);
      }
    } else if (item.start <= to) {
      SeekNested(*item.tween, to - item.start, mode);
    }
    if (sequence.killed) {
      return;
    }
  }
}

void WalkBackward(TweenState& sequence, float from, float to, Mode mode) {
  for (std::size_t i = sequence.items.size(); i-- > 0;) {
    const SequenceItem& item = sequence.items[i];
    if (item.tween == nullptr) {
      if (mode == Mode::Update && to <= item.start && item.start < from) {
        Fire(sequence.callbacks[static_cast<std::size_t>(item.callback)]);
      }
    } else if (item.tween->started) {
      // Items starting after `to` get a negative time, which SeekNested clamps to 0, putting them
      // back at their start.
      SeekNested(*item.tween, to - item.start, mode);
    }
    if (sequence.killed) {
      return;
    }
  }
}

// Timeline position of loop position `position`, after the sequence's own ease.
float TimelineAt(const TweenState& sequence, float position) {
  // Linear positions pass through untouched, free of the rounding that dividing and multiplying by
  // the duration could bring to the callback comparisons.
  if (!sequence.useCurve && sequence.ease == Ease::Linear) {
    return position;
  }
  return EasedFraction(sequence, position) * sequence.duration;
}

// The direction follows from the mapped positions, not from the loop type alone. In a mirrored
// loop of 5 seconds, a step from 1 to 2 becomes 4 to 3 and walks backward; an ease that overshoots
// can also turn a forward step back.
void WalkLoop(TweenState& sequence, int loop, float from, float to, Mode mode, bool fireAtZero) {
  const bool mirrored = sequence.loopType == LoopType::Yoyo && loop % 2 == 1;
  const float d = sequence.duration;
  const float a = TimelineAt(sequence, mirrored ? d - from : from);
  const float b = TimelineAt(sequence, mirrored ? d - to : to);
  if (a <= b) {
    WalkForward(sequence, a, b, mode, fireAtZero);
  } else {
    WalkBackward(sequence, a, b, mode);
  }
}

void ApplySequence(TweenState& sequence, Playhead from, Mode mode, bool firstTime) {
  if (mode == Mode::Rewind) {
    RewindNested(sequence);
    return;
  }
  const int fromLoop = PlayingLoop(from.completedLoops, from.complete);
  const int toLoop = PlayingLoop(sequence.completedLoops, sequence.complete);
  const float toPosition = sequence.position;
  if (toLoop < fromLoop || (toLoop == fromLoop && toPosition < from.position)) {
    // Played in reverse by an enclosing yoyo sequence.
    if (toLoop == fromLoop) {
      WalkLoop(sequence, toLoop, from.position, toPosition, mode, false);
    } else {
      // Going back across a loop border rebuilds the earlier loop from its beginning, in Complete
      // mode so that timeline callbacks stay silent.
      RewindNested(sequence);
      WalkLoop(sequence, toLoop, 0.0f, toPosition, Mode::Complete, false);
    }
    return;
  }
  // A long step plays every loop it crosses, so no item is missed. With a duration of 2, going
  // from loop 0 at 1.5 to loop 2 at 0.5 walks 1.5 to 2, 0 to 2, then 0 to 0.5.
  for (int loop = fromLoop; loop <= toLoop; ++loop) {
    const bool wrapped = loop > fromLoop;
    // A yoyo loop begins where the previous one ended, so rewinding there would make the values
    // jump.
    const bool restarts = wrapped && sequence.loopType != LoopType::Yoyo;
    if (restarts) {
      RewindNested(sequence);
    }
    const float start = wrapped ? 0.0f : from.position;
    const float end = loop == toLoop ? toPosition : sequence.duration;
    WalkLoop(sequence, loop, start, end, mode, (firstTime && !wrapped) || restarts);
    if (sequence.killed) {
      return;
    }
  }
}

void MoveTo(TweenState& state, Playhead to, Mode mode, bool firstTime) {
  // The old playhead is saved before being overwritten, because the sequence walk and the loop
  // callbacks need both ends of the move. The new one is stored first so that callbacks querying
  // the handle see the current progress.
  const Playhead from{state.completedLoops, state.position, state.complete};
  state.completedLoops = to.completedLoops;
  state.position = to.position;
  state.complete = to.complete;
  if (firstTime && mode != Mode::Rewind) {
    Fire(state.onStart);
    if (state.killed) {
      return;
    }
  }
  if (state.kind == TweenKind::Sequence) {
    ApplySequence(state, from, mode, firstTime);
  } else {
    ApplyValue(state);
  }
  if (state.killed || mode == Mode::Rewind) {
    return;
  }
  Fire(state.onUpdate);
  // Fires once per loop crossed, so going from 1 to 3 completed loops fires twice; a move
  // backwards fires none.
  for (int loop = from.completedLoops; loop < to.completedLoops && !state.killed; ++loop) {
    Fire(state.onStepComplete);
  }
  if (to.complete && !from.complete && !state.killed) {
    Fire(state.onComplete);
  }
}

// Starts a top-level tween up on its first run; false, with the tween killed, when it cannot run.
bool StartTopLevel(TweenState& state) {
  if (state.started) {
    return true;
  }
  if (!StartUp(state)) {
    TweenManager::Kill(state, false);
    return false;
  }
  state.started = true;
  return true;
}

}  // namespace

// Exceptions stop here. One escaping would leave TweenManager's inPass flag set or its busy count
// raised, and removal of killed tweens would no longer run.
void Fire(const TweenCallback& callback) {
  if (!callback) {
    return;
  }
  try {
    callback();
  } catch (const std::exception& error) {
    Log::Exception("tween callback threw: {}", error.what());
  } catch (...) {
    Log::Exception("tween callback threw");
  }
}

void Advance(TweenState& state, float step) {
  // Sequences skip this because StartUp builds their delay into the timeline.
  if (state.kind != TweenKind::Sequence && !state.delayComplete) {
    state.elapsedDelay += step;
    if (state.elapsedDelay < state.delay) {
      return;
    }
    // Time beyond the delay is played at once: with a delay of 1, 0.75 waited and a step of 0.5,
    // the tween starts 0.25 in.
    step = state.elapsedDelay - state.delay;
    state.delayComplete = true;
  }
  const bool firstTime = !state.started;
  if (!StartTopLevel(state)) {
    return;
  }
  // Reached by tweens kept alive with auto-kill off; they stay at their end and fire nothing more.
  if (state.complete) {
    return;
  }
  Playhead to{state.completedLoops, state.position, false};
  if (state.duration <= 0.0f) {
    // Without a length, an endless tween counts one loop per update, since the loop below would
    // never finish, and a finite one completes all its loops at once.
    if (state.loops < 0) {
      ++to.completedLoops;
    } else {
      to = {state.loops, 0.0f, true};
    }
  } else {
    // Time past the end of a loop carries into the next one.
    float position = to.position + step;
    while (position >= state.duration && (state.loops < 0 || to.completedLoops < state.loops)) {
      ++to.completedLoops;
      if (state.loops >= 0 && to.completedLoops == state.loops) {
        // Stops exactly at the end and discards the surplus: with 2 loops of 2 seconds, a step of
        // 3 from 1.5 in loop 0 ends at position 2, complete.
        position = state.duration;
        to.complete = true;
        break;
      }
      position -= state.duration;
    }
    to.position = position;
  }
  MoveTo(state, to, Mode::Update, firstTime);
}

// Endless tweens have no end to go to, and a complete one must not fire OnComplete again. A tween
// still waiting in its delay is started first, so its OnStart fires too.
void GoToEnd(TweenState& state, bool withSequenceCallbacks) {
  if (state.loops < 0 || state.complete) {
    return;
  }
  const bool firstTime = !state.started;
  if (!StartTopLevel(state)) {
    return;
  }
  state.delayComplete = true;
  // The duration is read only after start-up, which may have lengthened it by a sequence's delay.
  MoveTo(state, {state.loops, state.duration, true},
         withSequenceCallbacks ? Mode::Update : Mode::Complete, firstTime);
}

}  // namespace engine::detail
