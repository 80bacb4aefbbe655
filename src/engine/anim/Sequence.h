#pragma once

#include "engine/anim/Tween.h"

namespace engine {

// A weak handle to a sequence: a timeline of tweens, nested sequences and callbacks, built in the
// frame it is created and locked from its first update on. Items keep their insertion order
// where their start times are equal. The timeline's ease is Linear unless set.
//
// Positions follow a total duration D and a last insertion time L: Append puts an item at D,
// Join at L, Insert at the time given, each plus the item's own delay; each sets L to the item's
// start. AppendInterval sets L to where the interval starts, so a Join right after it runs
// beside the interval. Adding a tween hands it over to the sequence: it is no longer found by
// kill-by-target and goes when the sequence goes.
class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenRef ref) : TweenControl(ref) {}

  operator Tween() const { return Tween(ref_); }

  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& Insert(float atPosition, Tween tween);
  // Shifts everything already there by the tween's delay and length.
  Sequence& Prepend(Tween tween);

  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);

  // A callback at position p fires when an update moves the playhead from before p to p or past
  // it; one at 0 fires on the first update and at the start of every restarted loop.
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& JoinCallback(TweenCallback callback);
  Sequence& PrependCallback(TweenCallback callback);
  Sequence& InsertCallback(float atPosition, TweenCallback callback);
};

}  // namespace engine
