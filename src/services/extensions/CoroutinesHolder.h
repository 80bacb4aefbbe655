#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "services/extensions/ExtentionMethods.h"
#include "services/extensions/MonoSingleton.h"

namespace engine {
class Sprite;
}

// Hosts the kit's waiting routines: run a callback after frames, after game or real seconds, at
// the end of the frame, at the next physics step, once an animation has played far enough, once
// a condition stops holding, or after any engine wait; and download a picture into a sprite.
//
// Routines start at once and run up to their first wait inside the starting call, so a wait of
// nothing (0 frames, plain seconds <= 0, a condition already false) runs its callback before the
// call returns. The null RoutineHandle is "none".
//
// A routine pointer is a RoutineHandle owned by the caller that holds the routine it started
// last, or none. Starting through it stops that routine first, so at most one routine per
// pointer is alive. A routine that finished on its own leaves its (finished) handle in the
// pointer until the next Stop; handles are never reused, so stopping a finished one is harmless.
// A callback that runs inside the starting call and starts a new routine through the same pointer
// leaves the pointer holding that newer routine.
class CoroutinesHolder final : public MonoSingleton<CoroutinesHolder> {
 public:
  static constexpr std::string_view kClassName = "CoroutinesHolder";

  using Callback = std::function<void()>;
  using Condition = std::function<bool()>;
  using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;
  using RoutineFactory = std::function<engine::Routine()>;

  // Plain forms: each returns the routine's handle, or none (and starts nothing) when the
  // callback is empty.

  // Waits that many frames one at a time; 0 or less runs the callback at once, 1 on the next
  // frame's routine pass.
  engine::RoutineHandle AfterFrames(int frameCount, Callback callback);
  // Game (scaled) seconds, waited only when > 0.
  engine::RoutineHandle AfterSeconds(float seconds, Callback callback);
  // Real (unscaled) seconds, waited only when > 0.
  engine::RoutineHandle AfterRealSeconds(float seconds, Callback callback);
  // After this frame's rendering. Starts nothing when the callback is empty.
  void EndOfFrame(Callback callback);
  // After the next fixed physics step.
  void OnFixedUpdate(Callback callback);

  // Generic forms: the callback gets the value through SafeInvoke. They return nothing and start
  // nothing when the callback is empty.
  template <class T>
  void AfterFrames(int frameCount, std::type_identity_t<std::function<void(T)>> callback, T value);
  // Always waits, even for seconds <= 0: those resume on the next frame.
  template <class T>
  void AfterSeconds(float seconds, std::type_identity_t<std::function<void(T)>> callback, T value);
  template <class T>
  void EndOfFrame(std::type_identity_t<std::function<void(T)>> callback, T value);
  template <class T>
  void OnFixedUpdate(std::type_identity_t<std::function<void(T)>> callback, T value);
  // The generic AfterFrames with a count of 1.
  template <class T>
  void NextFrame(std::type_identity_t<std::function<void(T)>> callback, T value);

  // Static forms: they reach Instance() themselves.

  // Stops the pointer's routine, if it holds one, and clears the pointer.
  static void Stop(engine::RoutineHandle& routine);
  static engine::RoutineHandle NextFrame(Callback callback);
  static void NextFrame(engine::RoutineHandle& routine, Callback callback);
  static void AfterSeconds(engine::RoutineHandle& routine, float seconds, Callback callback);
  static void AfterRealSeconds(engine::RoutineHandle& routine, float seconds, Callback callback);

  // One frame after the call (so the animator is in its new state), reads the length of the
  // animator's current state on layer 0 and waits until completion × that length has passed
  // since the call, in real time when the animator runs unscaled and game time otherwise, then
  // runs the callback. An animator gone when its length is due to be read ends the wait
  // without the callback.
  // Returns none, starting nothing, when the callback is empty.
  static engine::RoutineHandle AfterNewAnimationComplete(engine::Animator& animator,
                                                         float completion, Callback callback);
  static engine::RoutineHandle AfterNewAnimationComplete(engine::Animator& animator,
                                                         Callback callback);
  static void AfterNewAnimationComplete(engine::RoutineHandle& routine, engine::Animator& animator,
                                        float completion, Callback callback);
  static void AfterNewAnimationComplete(engine::RoutineHandle& routine, engine::Animator& animator,
                                        Callback callback);

  // Checks the condition at once and then once per frame; as soon as it is false, runs the
  // callback (when set) and ends. Starts even with an empty callback.
  static void AfterConditionInvalid(engine::RoutineHandle& routine, Condition condition,
                                    Callback callback);

  // Waits for any engine wait (engine::NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds,
  // While, Until or a Routine), then runs the callback. Returns none, starting nothing, when the
  // callback is empty.
  template <class Wait>
  static engine::RoutineHandle AfterYieldInstruction(Wait wait, Callback callback);
  template <class Wait>
  static void AfterYieldInstruction(engine::RoutineHandle& routine, Wait wait, Callback callback);

  // Stops the pointer's routine, then starts the one the factory makes and stores its handle.
  static void Run(engine::RoutineHandle& routine, const RoutineFactory& factory);

  // The download of the picture at url into a sprite of the whole picture, pivot at its centre;
  // made, not started. The callback is called exactly once with the sprite, or with null after
  // an error line ("WWW Error: ..." or "Unable to create sprite for image at url ..."). Stopped
  // while waiting, the routine abandons the request and calls nothing.
  static engine::Routine DownloadImageCoroutine(std::string url, SpriteCallback callback);

 private:
  // Starts routine on the holder and stores its handle in the pointer, unless the routine's own
  // callback, running inside the start, already stored a newer one there.
  static void StartInto(engine::RoutineHandle& pointer, engine::Routine routine);

  // The routines of the plain (no value) and generic (one value) forms.
  template <class... T>
  static engine::Routine FramesThen(int frameCount, std::function<void(T...)> callback,
                                    T... values);
  template <class Wait, class... T>
  static engine::Routine WaitThen(Wait wait, std::function<void(T...)> callback, T... values);
};

template <class... T>
engine::Routine CoroutinesHolder::FramesThen(int frameCount, std::function<void(T...)> callback,
                                             T... values) {
  for (int frame = 0; frame < frameCount; ++frame) {
    co_await engine::NextFrame{};
  }
  ExtentionMethods::SafeInvoke(callback, std::move(values)...);
}

template <class Wait, class... T>
engine::Routine CoroutinesHolder::WaitThen(Wait wait, std::function<void(T...)> callback,
                                           T... values) {
  co_await std::move(wait);
  ExtentionMethods::SafeInvoke(callback, std::move(values)...);
}

template <class T>
void CoroutinesHolder::AfterFrames(int frameCount,
                                   std::type_identity_t<std::function<void(T)>> callback, T value) {
  if (callback) {
    StartRoutine(FramesThen<T>(frameCount, std::move(callback), std::move(value)));
  }
}

template <class T>
void CoroutinesHolder::AfterSeconds(float seconds,
                                    std::type_identity_t<std::function<void(T)>> callback,
                                    T value) {
  if (callback) {
    StartRoutine(WaitThen<engine::Seconds, T>(engine::Seconds{seconds}, std::move(callback),
                                              std::move(value)));
  }
}

template <class T>
void CoroutinesHolder::EndOfFrame(std::type_identity_t<std::function<void(T)>> callback, T value) {
  if (callback) {
    StartRoutine(WaitThen<engine::EndOfFrame, T>(engine::EndOfFrame{}, std::move(callback),
                                                 std::move(value)));
  }
}

template <class T>
void CoroutinesHolder::OnFixedUpdate(std::type_identity_t<std::function<void(T)>> callback,
                                     T value) {
  if (callback) {
    StartRoutine(
        WaitThen<engine::FixedStep, T>(engine::FixedStep{}, std::move(callback), std::move(value)));
  }
}

template <class T>
void CoroutinesHolder::NextFrame(std::type_identity_t<std::function<void(T)>> callback, T value) {
  AfterFrames<T>(1, std::move(callback), std::move(value));
}

template <class Wait>
engine::RoutineHandle CoroutinesHolder::AfterYieldInstruction(Wait wait, Callback callback) {
  if (!callback) {
    return {};
  }
  return Instance().StartRoutine(WaitThen<Wait>(std::move(wait), std::move(callback)));
}

template <class Wait>
void CoroutinesHolder::AfterYieldInstruction(engine::RoutineHandle& routine, Wait wait,
                                             Callback callback) {
  Stop(routine);
  if (callback) {
    StartInto(routine, WaitThen<Wait>(std::move(wait), std::move(callback)));
  }
}
