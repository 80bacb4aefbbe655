/*
 * Builds a sequence's timeline by editing its item list, total duration and last insertion time.
 * Each call first passes Building, and a tween must then pass Nestable before it is placed. A
 * refused call changes nothing and still returns the handle, so a chain carries on. An item holds
 * either a nested tween or an index into the callback list.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <limits>

#include "engine/anim/TweenState.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using detail::SequenceItem;
using detail::TweenState;

// The sequence when it can still take items, else null with a warning that says why.
TweenState* Building(TweenState* sequence, const char* operation) {
  // A handle without a state is ignored silently; only a locked sequence is worth a warning.
  if (sequence == nullptr) {
    return nullptr;
  }
  if (sequence->started || sequence->isSequenced) {
    Log::Warning(
        "Sequence::{}: the sequence has already started or is nested; build it in the "
        "frame it is created, before adding it anywhere",
        operation);
    return nullptr;
  }
  return sequence;
}

// Takes the tween over for the sequence; null (with a warning) when it cannot be nested.
TweenState* Nestable(TweenState* sequence, Tween tween, const char* operation) {
  TweenState* nested = TweenManager::Resolve(tween.ref());
  if (nested == nullptr || nested->killed) {
    Log::Warning("Sequence::{}: the tween is no longer alive", operation);
    return nullptr;
  }
  if (nested == sequence || nested->started || nested->isSequenced) {
    Log::Warning(
        "Sequence::{}: only a tween that has not started and is in no other sequence "
        "can be added",
        operation);
    return nullptr;
  }
  // Endless loops become a very large finite count, since the timeline computes its duration from
  // the nested tween's full length.
  if (nested->loops < 0) {
    nested->loops = std::numeric_limits<int>::max();
  }
  // Changed only after all checks have passed, so a refused tween keeps its own settings.
  nested->autoKill = false;
  nested->delayComplete = true;
  TweenManager::Adopt(*nested);
  return nested;
}

// Places a nested tween at `position` plus its own delay, which the timeline absorbs.
void Place(TweenState& sequence, TweenState& nested, float position) {
  // At position 2, a tween with delay 0.5 and full length 1 starts at 2.5 and stretches the
  // timeline to at least 3.5.
  const float start = position + nested.delay;
  nested.delay = 0.0f;
  sequence.lastInsertion = start;
  // The maximum keeps an item placed in the middle from shortening the timeline.
  sequence.duration = std::max(sequence.duration, start + nested.FullDuration());
  sequence.items.push_back({start, &nested, -1});
}

// Leaves lastInsertion alone, so a caller has to set it.
void Shift(TweenState& sequence, float by) {
  for (SequenceItem& item : sequence.items) {
    item.start += by;
  }
  sequence.duration += by;
}

void PlaceCallback(TweenState& sequence, float position, TweenCallback callback, bool first) {
  // Stored before the item is made, because the item refers to it by its index, here the last one.
  sequence.callbacks.push_back(std::move(callback));
  const SequenceItem item{position, nullptr, static_cast<int>(sequence.callbacks.size() - 1)};
  // Order decides between equal start times, so going to the front puts it ahead of other items at
  // 0.
  if (first) {
    sequence.items.insert(sequence.items.begin(), item);
  } else {
    sequence.items.push_back(item);
  }
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (TweenState* sequence = Building(State(), "Append")) {
    if (TweenState* nested = Nestable(sequence, tween, "Append")) {
      Place(*sequence, *nested, sequence->duration);
    }
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (TweenState* sequence = Building(State(), "Join")) {
    if (TweenState* nested = Nestable(sequence, tween, "Join")) {
      // lastInsertion already includes the previous item's delay, so the joined tween lines up
      // with its actual start.
      Place(*sequence, *nested, sequence->lastInsertion);
    }
  }
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
  if (TweenState* sequence = Building(State(), "Insert")) {
    if (TweenState* nested = Nestable(sequence, tween, "Insert")) {
      Place(*sequence, *nested, atPosition);
    }
  }
  return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
  if (TweenState* sequence = Building(State(), "Prepend")) {
    if (TweenState* nested = Nestable(sequence, tween, "Prepend")) {
      // Saved before it is cleared, as it is needed for both the shift and the start. With delay
      // 0.5 and full length 1, existing items move by 1.5 and the new one starts at 0.5.
      const float start = nested->delay;
      nested->delay = 0.0f;
      Shift(*sequence, start + nested->FullDuration());
      sequence->lastInsertion = start;
      sequence->items.insert(sequence->items.begin(), {start, nested, -1});
    }
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenState* sequence = Building(State(), "AppendInterval")) {
    // Taken before the duration grows, so it marks the start of the interval and not its end.
    sequence->lastInsertion = sequence->duration;
    sequence->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (TweenState* sequence = Building(State(), "PrependInterval")) {
    sequence->lastInsertion = 0.0f;
    Shift(*sequence, seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (TweenState* sequence = Building(State(), "AppendCallback")) {
    // A callback has no length, so the duration stays as it is.
    sequence->lastInsertion = sequence->duration;
    PlaceCallback(*sequence, sequence->duration, std::move(callback), false);
  }
  return *this;
}

Sequence& Sequence::JoinCallback(TweenCallback callback) {
  if (TweenState* sequence = Building(State(), "JoinCallback")) {
    PlaceCallback(*sequence, sequence->lastInsertion, std::move(callback), false);
  }
  return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
  if (TweenState* sequence = Building(State(), "PrependCallback")) {
    // Shifts nothing and leaves lastInsertion alone, so a later Join still lines up with the item
    // before it.
    PlaceCallback(*sequence, 0.0f, std::move(callback), true);
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
  if (TweenState* sequence = Building(State(), "InsertCallback")) {
    sequence->lastInsertion = atPosition;
    // Past the current end, the timeline is extended so that the playhead can reach the callback.
    sequence->duration = std::max(sequence->duration, atPosition);
    PlaceCallback(*sequence, atPosition, std::move(callback), false);
  }
  return *this;
}

}  // namespace engine
