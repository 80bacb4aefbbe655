/*
 * Tests the life of single tweens: start-up, delay, loops, callbacks, time scales, kills and
 * blending. A tween reads its start value at start-up rather than at creation;
 * TweenManager::Update then advances it and hands the value to a setter. The effect of a kill
 * depends on when it is made: outside a pass OnKill fires at once, inside a pass it is deferred.
 * Many tests bind lambdas to local variables, which must stay alive while the tweens are stepped.
 */
#include "engine/anim/Tween.h"

#include <memory>
#include <stdexcept>

#include <glm/vec3.hpp>

#include "engine/anim/Curve.h"
#include "engine/anim/TweenFixture.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Rotation.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

struct Target : Object {};

using Tweening = TweenTest;

TEST_F(Tweening, CapturesTheStartValueAtStartUpAfterTheDelay) {
  TweenX(10, 1).SetDelay(0.5f);
  x = 5;  // changed after creation, before the tween starts
  Step(0.25f);
  EXPECT_EQ(x, 5);  // nothing is written during the delay
  // Delay 0.75 of 0.5: the 0.25 left over is the first step: 5 + 5·OutQuad(0.25).
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 5 + 5 * 0.4375f);
}

TEST_F(Tweening, FiresCallbacksInOrderOncePerLoop) {
  TweenX(1, 1)
      .SetLoops(2)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnStepComplete(Note("step"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  // The playhead goes to 0.6, 1.2, 1.8 and 2.4, so the second and fourth passes end a loop, and
  // OnStepComplete follows the OnUpdate of that pass.
  Step(0.6f, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "update", "update",
                                           "step", "complete", "kill"}));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweening, LoopTypesOnTheSecondPass) {
  // OutQuad 0 → 10 over 1 s, sampled 0.25 s into the second loop.
  const struct {
    LoopType type;
    float value;
  } cases[] = {
      {LoopType::Restart, 10 * 0.4375f},
      {LoopType::Yoyo, 10 * 0.9375f},  // the forward curve played backwards from 0.75
      {LoopType::Incremental, 10 + 10 * 0.4375f},
  };
  for (const auto& c : cases) {
    // The previous case leaves its end value in x, and the next tween would start from it.
    x = 0;
    Tween tween = TweenX(10, 1).SetLoops(2, c.type);
    Step(0.5f, 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, c.value) << static_cast<int>(c.type);
    Step(1);
    EXPECT_FALSE(tween.IsActive());
    // Restart replays 0 to 10, Yoyo returns to 0, and Incremental adds a second 10 to reach 20.
    EXPECT_FLOAT_EQ(x, c.type == LoopType::Yoyo ? 0 : (c.type == LoopType::Restart ? 10 : 20));
  }
}

TEST_F(Tweening, InfiniteLoopsNeverComplete) {
  // A negative loop count, here −5, means endless looping.
  Tween tween = TweenX(1, 0.5f).SetLoops(-5, LoopType::Yoyo).OnComplete(Note("complete"));
  Step(0.25f, 20);
  EXPECT_TRUE(tween.IsActive());
  // 20 steps of 0.25 s make 5 s, or ten loops of 0.5 s.
  EXPECT_EQ(tween.CompletedLoops(), 10);
  tween.Kill(true);  // completing an infinite tween is refused: it is only killed
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweening, RelativeAndFromTweens) {
  x = 2;
  // Relative turns the 3 into a distance, so x ends at 2 + 3 = 5.
  TweenX(3, 1).SetRelative();
  Step(1);
  EXPECT_EQ(x, 5);

  x = 7;
  // From swaps the ends: x runs from the given 2 to its current 7, so halfway it reads 4.5.
  TweenX(2, 1).SetEase(Ease::Linear).From();
  EXPECT_EQ(x, 2);  // jumps to the from-value at once
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 4.5f);
  Step(0.5f);
  EXPECT_EQ(x, 7);
}

TEST_F(Tweening, ZeroDurationJumpsToTheEndOnItsFirstUpdate) {
  TweenX(4, 0).OnComplete(Note("complete"));
  Step(0.1f);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

TEST_F(Tweening, ACurveCanServeAsTheEase) {
  // The curve rises from 0 at time 0 to 2 at time 1 and is read at the elapsed fraction, 0.5 / 2 =
  // 0.25.
  TweenX(10, 2).SetEase(Curve::Linear(0, 0, 1, 2));
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 5);  // curve(0.25) = 0.5
}

TEST_F(Tweening, TimeScalesAndTinyStepsAreSkipped) {
  float scaled = 0, fast = 0, unscaled = 0;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return fast; }, [&](float v) { fast = v; }, 1.0f, 1)
      .SetEase(Ease::Linear)
      .SetTimeScale(2);
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1)
      .SetEase(Ease::Linear)
      .SetTimeScaleIndependent()
      .OnUpdate(Note("unscaled update"));
  // The first argument drives scaled tweens and the second the independent one, so fast moves by
  // 0.25 · 2 and unscaled by 0.1.
  TweenManager::Update(0.25f, 0.1f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(fast, 0.5f);
  EXPECT_FLOAT_EQ(unscaled, 0.1f);

  TweenManager::Update(0.25f, 5e-7f);  // below 1e-6: no update, no callback
  EXPECT_FLOAT_EQ(unscaled, 0.1f);
  EXPECT_EQ(log.size(), 1u);

  TweenManager::SetTimeScale(0);  // the whole library paused
  Step(0.25f);
  // The 0.5 comes from the previous pass, which still moved the scaled tweens by 0.25.
  EXPECT_FLOAT_EQ(scaled, 0.5f);
}

TEST_F(Tweening, NewTweensFirstAdvanceInTheNextPass) {
  float later = 0;
  TweenX(1, 1).SetEase(Ease::Linear).OnStart([&] {
    Tweens::To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1).SetEase(Ease::Linear);
  });
  // OnStart creates the inner tween during this pass, so it gets none of these 0.5 s.
  Step(0.5f);
  EXPECT_EQ(later, 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(later, 0.5f);
}

TEST_F(Tweening, KillStopsInPlaceAndKillCompleteJumpsToTheEnd) {
  Tween stopped =
      TweenX(10, 1).SetEase(Ease::Linear).OnComplete(Note("A complete")).OnKill(Note("A kill"));
  Step(0.5f);
  stopped.Kill();
  EXPECT_EQ(x, 5);
  EXPECT_EQ(log, std::vector<std::string>{"A kill"});  // at once, outside the pass

  log.clear();
  Tween completed = TweenX(20, 1).OnComplete(Note("B complete")).OnKill(Note("B kill"));
  completed.Kill(true);  // before it even started: start-up, then the end
  EXPECT_EQ(x, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"B complete", "B kill"}));
  EXPECT_FALSE(completed.IsActive());
}

TEST_F(Tweening, KillFromInsideACallbackTakesEffectAtTheEndOfThePass) {
  float y = 0;
  // Declared before first so that the callback can capture the handle by reference; it is assigned
  // before Step runs the callback.
  Tween second;
  Tween first = TweenX(1, 1).OnUpdate([&] {
    log.push_back("first update");
    second.Kill();
    first.Kill();
  });
  first.OnComplete(Note("first complete")).OnKill(Note("first kill"));
  second = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1)
               .OnUpdate(Note("second update"))
               .OnKill(Note("second kill"));
  Step(0.1f);
  // The second tween was killed before its turn, so it never ran; both OnKills wait for the end
  // of the pass, and OnComplete never comes.
  EXPECT_EQ(y, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"first update", "first kill", "second kill"}));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweening, KillFromACallbackOfATweenThatAlreadyRanWaitsForTheNextPass) {
  float y = 0;
  Tween first = TweenX(1, 1).OnKill(Note("first kill"));
  Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1).OnUpdate([&] {
    log.push_back("second update");
    // first has already had its turn in this pass, so it becomes inactive at once, but its OnKill
    // is put off to the end of the next pass.
    first.Kill();
  });
  Step(0.1f);
  const float reached = x;
  EXPECT_GT(reached, 0);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"second update"}));
  Step(0.1f);
  EXPECT_EQ(x, reached);
  EXPECT_EQ(log, (std::vector<std::string>{"second update", "second update", "first kill"}));
}

TEST_F(Tweening, CompletingFromACallbackOfATweenThatAlreadyRanKillsAtTheEndOfTheNextPass) {
  Tween first = TweenX(1, 1).OnComplete(Note("first complete")).OnKill(Note("first kill"));
  // The second pass calls Complete again on the finished tween, and OnComplete is not repeated.
  TweenX(1, 1).OnUpdate([&] { first.Complete(); });
  Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first complete"}));
  Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first complete", "first kill"}));
}

TEST_F(Tweening, KillAllCollectsATweenWaitingForTheNextPass) {
  Tween first = TweenX(1, 1).OnKill(Note("first kill"));
  TweenX(1, 1).OnUpdate([&] { first.Kill(); });
  Step(0.1f);
  // This runs outside a pass, so the OnKill still owed is delivered here instead of waiting for
  // another Update.
  Tweens::KillAll();
  EXPECT_EQ(log, (std::vector<std::string>{"first kill"}));
}

TEST_F(Tweening, KillByTargetOrIdTakesOnlyThoseTweens) {
  Target mine, other;
  float a = 0, b = 0, c = 0;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).SetTarget(mine);
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1).SetTarget(other);
  Tweens::To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1).SetId(42);
  Tweens::Kill(mine);
  Tweens::KillById(42);
  // The tweens of a and c were killed before their first update, so both values stay at 0.
  Step(0.5f);
  EXPECT_EQ(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_EQ(c, 0);
}

TEST_F(Tweening, ATweenWhoseTargetDiedIsKilledQuietly) {
  auto target = std::make_unique<Target>();
  TweenX(10, 1).SetTarget(*target).OnComplete(Note("complete")).OnKill(Note("kill"));
  Step(0.5f);
  const float before = x;
  // The next pass notices the dead target and kills the tween before it writes x again.
  target.reset();
  Step(0.5f);
  EXPECT_EQ(x, before);
  EXPECT_EQ(log, std::vector<std::string>{"kill"});
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweening, AHandleToAKilledTweenIsHarmlesslyDead) {
  Tween old = TweenX(1, 1);
  old.Kill();
  Tween reused = TweenX(10, 1).SetEase(Ease::Linear);  // likely takes the same pool slot
  // Calls through the dead handle must not reach the tween that may now occupy the slot: x = 5
  // after half a second shows that its ease is still linear.
  old.SetEase(Ease::InQuad).SetLoops(3);
  old.Kill();
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(old.Duration(), 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_TRUE(reused.IsActive());
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(Tweening, QuaternionTweensSlerpAndClipOvershoot) {
  glm::quat q(1, 0, 0, 0);
  Tweens::To([&] { return q; }, [&](glm::quat v) { q = v; }, Euler(0, 90, 0), 1)
      .SetEase(Ease::OutBack);
  Step(0.58f);  // OutBack is about 1.1 here; Slerp clamps it to the end
  EXPECT_TRUE(SameRotation(q, Euler(0, 90, 0)));
}

TEST_F(Tweening, BlendableMovesAddUp) {
  glm::vec3 position(1, 1, 1);
  const auto get = [&] { return position; };
  const auto set = [&](glm::vec3 v) { position = v; };
  Tweens::BlendBy(get, set, {2, 0, 0}, 1);
  Tween second = Tweens::BlendBy(get, set, {0, 4, 0}, 2).SetEase(Ease::Linear);
  Step(0.5f);
  position.z += 3;  // other code moving the same property is not overwritten
  // Each blend adds only its own change since the previous pass: after 1 s, x has gained 2, y half
  // of 4, and z keeps the outside 3.
  Step(0.5f);
  EXPECT_FLOAT_EQ(position.x, 3);
  EXPECT_FLOAT_EQ(position.y, 3);
  second.Kill();  // the partial displacement stays
  Step(1);
  EXPECT_FLOAT_EQ(position.x, 3);
  EXPECT_FLOAT_EQ(position.y, 3);
  EXPECT_FLOAT_EQ(position.z, 4);
}

TEST_F(Tweening, AnExceptionInACallbackIsLoggedAndThePassGoesOn) {
  TweenX(1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
  float y = 0;
  Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1);
  LogCapture logged;
  Step(0.5f);
  // The throwing tween was created first, so movement in y shows that the pass carried on after
  // it.
  EXPECT_GT(y, 0);
  ASSERT_EQ(logged.lines().size(), 1u);
  EXPECT_TRUE(logged.Logged("boom"));
}

}  // namespace
}  // namespace engine
