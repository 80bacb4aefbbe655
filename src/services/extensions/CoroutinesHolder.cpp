/*
 * Builds the holder's waits as coroutines and starts them on the single instance. Plain forms hand
 * the new handle back or drop it, while pointer forms first stop what the pointer holds and then
 * go through StartInto, which stores the new handle. The file-local routines cover seconds,
 * animations and conditions; the frame and engine-wait routines are templates in the header. The
 * image download is only built here, and the caller starts it.
 */
#include "services/extensions/CoroutinesHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Sprite.h"

namespace {

// Wait picks the clock: engine::Seconds for game time, engine::RealSeconds for real time. With
// seconds at 0 or below there is no suspension, so the callback runs inside the call that starts
// the routine.
template <class Wait>
engine::Routine WaitSeconds(float seconds, CoroutinesHolder::Callback callback) {
  if (seconds > 0.0f) {
    co_await Wait{seconds};
  }
  ExtentionMethods::SafeInvoke(callback);
}

engine::Routine AnimationThen(engine::Ref<engine::Animator> animator, float completion,
                              CoroutinesHolder::Callback callback) {
  const float start = engine::Time::time();
  co_await engine::NextFrame{};
  // Looked up only after the frame has passed, since the animator may have been destroyed
  // meanwhile. The raw pointer is not used past the next wait.
  const engine::Animator* playing = animator.Get();
  if (playing == nullptr) {
    co_return;
  }
  // The frame already spent counts towards the total. For a 2 s state, completion 0.5 and a frame
  // of 0.02 s, this gives 2 * 0.5 - 0.02 = 0.98 s still to wait. A state shorter than the frame
  // gives a negative value, and the callback then follows without another wait.
  const float remaining =
      playing->GetCurrentAnimatorStateInfo().length * completion - (engine::Time::time() - start);
  const bool unscaled = playing->updateMode() == engine::Animator::UpdateMode::UnscaledTime;
  // One await of a child that waits only when remaining > 0: clang 14's optimizer crashes on this
  // routine written with an await of each clock in its own branch.
  engine::Routine wait = unscaled ? WaitSeconds<engine::RealSeconds>(remaining, nullptr)
                                  : WaitSeconds<engine::Seconds>(remaining, nullptr);
  co_await std::move(wait);
  // The animator is not looked at again, so one destroyed during the second wait does not hold
  // back the callback.
  ExtentionMethods::SafeInvoke(callback);
}

engine::Routine ConditionThen(CoroutinesHolder::Condition condition,
                              CoroutinesHolder::Callback callback) {
  // The reference is to the routine's own parameter, which lives in its frame for as long as the
  // wait does. The condition must be set, because calling an empty std::function throws
  // std::bad_function_call.
  co_await engine::While{[&condition] { return condition(); }};
  ExtentionMethods::SafeInvoke(callback);
}

// What the request and the routine share: the routine may be stopped, and its frame freed,
// before the request finishes, so the request's callback holds its own share and never reaches
// into the frame.
struct Download {
  bool done = false;
  engine::WebRequest::Result result;
};

}  // namespace

engine::RoutineHandle CoroutinesHolder::AfterFrames(int frameCount, Callback callback) {
  if (!callback) {
    return {};
  }
  return StartRoutine(FramesThen<>(frameCount, std::move(callback)));
}

engine::RoutineHandle CoroutinesHolder::AfterSeconds(float seconds, Callback callback) {
  if (!callback) {
    return {};
  }
  return StartRoutine(WaitSeconds<engine::Seconds>(seconds, std::move(callback)));
}

engine::RoutineHandle CoroutinesHolder::AfterRealSeconds(float seconds, Callback callback) {
  if (!callback) {
    return {};
  }
  return StartRoutine(WaitSeconds<engine::RealSeconds>(seconds, std::move(callback)));
}

void CoroutinesHolder::EndOfFrame(Callback callback) {
  if (callback) {
    // The handle is dropped, so the caller has no means to cancel this wait; the same goes for
    // OnFixedUpdate.
    StartRoutine(WaitThen<engine::EndOfFrame>(engine::EndOfFrame{}, std::move(callback)));
  }
}

void CoroutinesHolder::OnFixedUpdate(Callback callback) {
  if (callback) {
    StartRoutine(WaitThen<engine::FixedStep>(engine::FixedStep{}, std::move(callback)));
  }
}

void CoroutinesHolder::Stop(engine::RoutineHandle& routine) {
  // Returning here also keeps Instance() from creating a holder just to stop nothing.
  if (routine == engine::RoutineHandle{}) {
    return;
  }
  Instance().StopRoutine(routine);
  routine = {};
}

engine::RoutineHandle CoroutinesHolder::NextFrame(Callback callback) {
  return Instance().AfterFrames(1, std::move(callback));
}

void CoroutinesHolder::NextFrame(engine::RoutineHandle& routine, Callback callback) {
  // Stopping comes before the callback check, so passing an empty callback cancels the pending
  // routine and leaves the pointer at none. The other pointer forms that check their callback work
  // the same way.
  Stop(routine);
  if (callback) {
    StartInto(routine, FramesThen<>(1, std::move(callback)));
  }
}

void CoroutinesHolder::AfterSeconds(engine::RoutineHandle& routine, float seconds,
                                    Callback callback) {
  Stop(routine);
  if (callback) {
    StartInto(routine, WaitSeconds<engine::Seconds>(seconds, std::move(callback)));
  }
}

void CoroutinesHolder::AfterRealSeconds(engine::RoutineHandle& routine, float seconds,
                                        Callback callback) {
  Stop(routine);
  if (callback) {
    StartInto(routine, WaitSeconds<engine::RealSeconds>(seconds, std::move(callback)));
  }
}

engine::RoutineHandle CoroutinesHolder::AfterNewAnimationComplete(engine::Animator& animator,
                                                                  float completion,
                                                                  Callback callback) {
  if (!callback) {
    return {};
  }
  // The routine takes the animator as an engine::Ref, not as a reference, so it can tell after its
  // first wait whether the animator still exists.
  return Instance().StartRoutine(AnimationThen(animator, completion, std::move(callback)));
}

engine::RoutineHandle CoroutinesHolder::AfterNewAnimationComplete(engine::Animator& animator,
                                                                  Callback callback) {
  return AfterNewAnimationComplete(animator, 1.0f, std::move(callback));
}

void CoroutinesHolder::AfterNewAnimationComplete(engine::RoutineHandle& routine,
                                                 engine::Animator& animator, float completion,
                                                 Callback callback) {
  Stop(routine);
  if (callback) {
    StartInto(routine, AnimationThen(animator, completion, std::move(callback)));
  }
}

void CoroutinesHolder::AfterNewAnimationComplete(engine::RoutineHandle& routine,
                                                 engine::Animator& animator, Callback callback) {
  AfterNewAnimationComplete(routine, animator, 1.0f, std::move(callback));
}

void CoroutinesHolder::AfterConditionInvalid(engine::RoutineHandle& routine, Condition condition,
                                             Callback callback) {
  Stop(routine);
  // Unlike the other pointer forms there is no check for an empty callback: the routine still
  // watches the condition, and SafeInvoke skips the missing call at the end.
  StartInto(routine, ConditionThen(std::move(condition), std::move(callback)));
}

void CoroutinesHolder::Run(engine::RoutineHandle& routine, const RoutineFactory& factory) {
  // The old routine is stopped before the factory runs, so whatever the factory does happens with
  // the pointer already cleared.
  Stop(routine);
  StartInto(routine, factory());
}

engine::Routine CoroutinesHolder::DownloadImageCoroutine(std::string url, SpriteCallback callback) {
  const auto download = std::make_shared<Download>();
  // The lambda copies the shared pointer, which keeps the Download alive until the request lets go
  // of its callback, even if the routine is gone by then.
  engine::WebRequest::GetTexture(url, [download](engine::WebRequest::Result result) {
    download->result = std::move(result);
    // Set after the result is stored, because the waiting routine reads the result as soon as it
    // sees done.
    download->done = true;
  });
  // Capturing by reference is enough here: the lambda belongs to this wait, and download sits in
  // the same routine frame.
  co_await engine::Until{[&download] { return download->done; }};
  const engine::WebRequest::Result& result = download->result;
  if (!result.ok()) {
    engine::Log::Error("WWW Error: " + result.error);
    ExtentionMethods::SafeInvoke(callback, nullptr);
    co_return;
  }
  std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(result.image);
  if (!sprite) {
    engine::Log::Error("Unable to create sprite for image at url " + url);
    ExtentionMethods::SafeInvoke(callback, nullptr);
    co_return;
  }
  ExtentionMethods::SafeInvoke(callback, std::move(sprite));
}

void CoroutinesHolder::StartInto(engine::RoutineHandle& pointer, engine::Routine routine) {
  // Lets the code below tell whether the pointer changed during the start. Say it holds none and
  // routine A finishes at once: A's callback starts B through the same pointer, which now holds B.
  // That differs from before, so A's finished handle is discarded and B can still be stopped. If
  // nothing touched the pointer, the new handle is stored. The pointer is written after the start,
  // so it must outlive any callback run there.
  const engine::RoutineHandle before = pointer;
  const engine::RoutineHandle started = Instance().StartRoutine(std::move(routine));
  if (pointer == before) {
    pointer = started;
  }
}
