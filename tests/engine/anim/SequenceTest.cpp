/*
 * Exercises sequences, which place tweens, intervals and callbacks on one timeline and play them
 * from a single playhead. The tests build a timeline, advance it by hand with Step, and compare
 * the fixture's floats and the log of callback notes with the expected state. A tween on a
 * sequence takes its start value when the playhead reaches it, so the order of items matters.
 * Further tests cover loops, delay, nesting, killing, and sequences that are empty or already
 * started.
 */
#include "engine/anim/Sequence.h"

#include <memory>

#include "engine/anim/TweenFixture.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

struct Target : Object {};

class Sequencing : public TweenTest {
 protected:
  // The lambdas hold a reference to property, so it must outlive the tween. The fixture's own
  // floats do, since TearDown kills whatever is left.
  Tween Linear(float& property, float end, float duration) {
    return Tweens::To([&property] { return property; }, [&property](float v) { property = v; }, end,
                      duration)
        .SetEase(Ease::Linear);
  }
  float y = 0, z = 0, w = -1;
};

TEST_F(Sequencing, PlacesItemsByAppendJoinInsertAndIntervals) {
  // x and y run from 0 to 1, w from 0.5 to 1, and z from 1 to 1.5 beside the interval, which ends
  // at 2 and sets the duration.
  Sequence sequence = Tweens::NewSequence()
                          .Append(Linear(x, 1, 1))
                          .Join(Linear(y, 2, 1))
                          .AppendInterval(1)
                          .Join(Linear(z, 1, 0.5f))  // beside the interval: starts at 1, not 2
                          .AppendCallback(Note("at 2"))
                          .Insert(0.5f, Linear(w, 1, 0.5f))
                          .InsertCallback(0.25f, Note("at 0.25"))
                          .PrependCallback(Note("at 0"))
                          .OnComplete(Note("complete"));
  EXPECT_EQ(sequence.Duration(), 2);

  Step(0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(w, -1);  // not reached yet, so not even started
  EXPECT_EQ(log, (std::vector<std::string>{"at 0", "at 0.25"}));

  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 0.75f);
  EXPECT_FLOAT_EQ(w, 0.0f);  // started at 0.5 from −1: halfway

  // The playhead is now at 1.25, so z is 0.25 into its 0.5 seconds.
  Step(0.5f);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(w, 1);
  EXPECT_FLOAT_EQ(z, 0.5f);
  EXPECT_EQ(log.size(), 2u);

  Step(1);
  EXPECT_EQ(z, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0", "at 0.25", "at 2", "complete"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(Sequencing, AnAppendedTweenStartsFromWhatCameBeforeIt) {
  // This tween is created while x is 0 but must run from the 5 that the callback sets, so halfway
  // to 6 it reads 5.5.
  Tween second = Linear(x, 6, 1).OnStart(Note("second start"));
  Tweens::NewSequence()
      .Append(Linear(x, 1, 1).OnComplete(Note("first complete")))
      .AppendCallback([this] {
        log.push_back("callback");
        x = 5;
      })
      .Append(second);
  Step(1.5f);  // one update crosses the first tween's end, the callback and the second's start
  EXPECT_EQ(log, (std::vector<std::string>{"first complete", "callback", "second start"}));
  EXPECT_FLOAT_EQ(x, 5.5f);
}

TEST_F(Sequencing, RestartLoopsRewindAndRefireCallbacksAtZero) {
  Tweens::NewSequence()
      .AppendCallback(Note("at 0"))
      .Append(Linear(x, 1, 1))
      .SetLoops(2)
      .OnStepComplete(Note("loop"));
  Step(0.75f);
  // The playhead reaches 1.25, which is 0.25 into the second loop, and the callback at 0 fires
  // again on the way.
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  // The loop's OnStepComplete follows the update that already runs into the next loop.
  EXPECT_EQ(log, (std::vector<std::string>{"at 0", "at 0", "loop"}));
}

TEST_F(Sequencing, YoyoLoopsPlayTheTimelineBackwards) {
  Sequence sequence =
      Tweens::NewSequence()
          .Append(Linear(x, 1, 1))
          .Append(Tweens::To([this] { return y; }, [this](float v) { y = v; }, 1.0f, 1))  // OutQuad
          .SetLoops(-1, LoopType::Yoyo);
  Step(0.5f, 4);  // at the far end
  EXPECT_EQ(y, 1);
  Step(0.25f);  // 0.25 on the way back: y at 0.75 of its own OutQuad
  // OutQuad at 0.75 is 1 − 0.25² = 0.9375.
  EXPECT_FLOAT_EQ(y, 0.9375f);
  EXPECT_EQ(x, 1);
  // This makes 1.5 back from the end at 2, so the playhead stands at 0.5.
  Step(1.25f);  // back through the first tween's time: x halfway back
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0);
  Step(0.5f);  // back at the start, turning forward again
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(sequence.IsActive());
}

TEST_F(Sequencing, DelayRepeatsOnEveryLoop) {
  Tweens::NewSequence().Append(Linear(x, 1, 1)).SetDelay(0.5f).SetLoops(2);
  // The delay takes 0.5 of this and leaves 0.75 for the tween.
  Step(1.25f);
  EXPECT_FLOAT_EQ(x, 0.75f);
  Step(0.5f);  // 0.25 into the second loop: inside the delay again, rewound to the start
  EXPECT_EQ(x, 0);
  // The second loop is now 1.25 old: 0.5 of delay, then 0.75 of the tween.
  Step(1);
  EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(Sequencing, DelayIsPartOfTheDurationBeforeTheFirstUpdate) {
  Sequence delayedLast = Tweens::NewSequence().Append(Linear(x, 1, 1)).SetDelay(0.5f).SetLoops(2);
  Sequence delayedFirst = Tweens::NewSequence().SetDelay(0.25f).Append(Linear(y, 1, 1));
  // The first round checks before any update and the second after one, since starting up must not
  // change the length. One loop is 0.5 + 1 = 1.5; Duration() without an argument counts both
  // loops.
  for (int update = 0; update < 2; ++update) {
    EXPECT_FLOAT_EQ(delayedLast.Duration(false), 1.5f) << "after " << update << " updates";
    EXPECT_FLOAT_EQ(delayedLast.Duration(), 3.0f) << "after " << update << " updates";
    EXPECT_FLOAT_EQ(delayedFirst.Duration(), 1.25f) << "after " << update << " updates";
    Step(0.1f);
  }
}

TEST_F(Sequencing, NestedSequencesFollowTheOuterPlayhead) {
  Sequence inner = Tweens::NewSequence().Append(Linear(x, 1, 1)).AppendCallback(Note("inner end"));
  Tweens::NewSequence().AppendInterval(0.5f).Append(inner).AppendCallback(Note("outer end"));
  Step(1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  // The playhead goes from 1 to 2 and passes the inner end at 1.5, so both end callbacks fire in
  // this one step, inner first.
  Step(1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"inner end", "outer end"}));
}

TEST_F(Sequencing, KillCompleteFiresNestedAndOwnOnCompleteButNotTimelineCallbacks) {
  Sequence sequence = Tweens::NewSequence()
                          .Append(Linear(x, 1, 1).OnComplete(Note("nested complete")))
                          .AppendCallback(Note("timeline callback"))
                          .Append(Linear(y, 3, 1))
                          .OnComplete(Note("complete"))
                          .OnKill(Note("kill"));
  Step(0.5f);
  // Completing sets the end value even for y, whose tween has not been reached, but skips the
  // callback at 1 on the timeline.
  sequence.Kill(true);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"nested complete", "complete", "kill"}));
}

TEST_F(Sequencing, KillWithoutCompletingLeavesValuesAndSkipsOnComplete) {
  Sequence sequence = Tweens::NewSequence()
                          .Append(Linear(x, 1, 1))
                          .OnComplete(Note("complete"))
                          .OnKill(Note("kill"));
  Step(0.5f);
  sequence.Kill();
  Step(1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(log, std::vector<std::string>{"kill"});
}

TEST_F(Sequencing, NestedTweensAreNotFoundByTheirTarget) {
  Target target;
  Tweens::NewSequence().Append(Linear(x, 1, 1).SetTarget(target));
  // The tween now belongs to the sequence, so this does not stop it and x keeps moving.
  Tweens::Kill(target);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(Sequencing, EmptySequencesAreKilledAtStartUp) {
  Sequence empty = Tweens::NewSequence().OnKill(Note("empty killed"));
  Sequence intervalOnly = Tweens::NewSequence().AppendInterval(1).OnKill(Note("interval killed"));
  Tweens::NewSequence().AppendCallback(Note("callback"));
  // A lone callback is enough for a sequence to run, while a lone interval counts as empty.
  Step(0.1f);
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(intervalOnly.IsActive());
  // OnKill waits for the end of the pass, so the callback is logged first although its sequence
  // was created last.
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "empty killed", "interval killed"}));
}

TEST_F(Sequencing, IsLockedOnceStarted) {
  Sequence sequence = Tweens::NewSequence().Append(Linear(x, 1, 1));
  Step(0.5f);
  Tween late = Linear(y, 1, 1);
  sequence.Append(late);  // refused: the late tween stays on its own
  Step(0.5f);
  // Had it been appended, it would have waited for x to finish at 1, and y would still be 0.
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(Sequencing, PrependShiftsWhatIsThere) {
  Sequence sequence = Tweens::NewSequence()
                          .Append(Linear(x, 1, 1))
                          .Prepend(Linear(y, 1, 0.5f))
                          .PrependInterval(0.25f);
  EXPECT_EQ(sequence.Duration(), 1.75f);
  // y now runs from 0.25 to 0.75 and x from 0.75 to 1.75.
  Step(0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(x, 0);
  Step(1);
  EXPECT_FLOAT_EQ(x, 0.75f);
}

}  // namespace
}  // namespace engine
