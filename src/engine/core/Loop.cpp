/*
 * Runs one frame by calling the engine's subsystems in a fixed order, and resets them together.
 * The hooks and the quit flag are file-level state: drivers poll the flag between calls to Step,
 * so a quit request lets the current frame finish.
 */
#include "engine/core/Loop.h"

#include "engine/anim/TweenManager.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MessageQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/WebRequest.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

Loop::Hook physicsHook = nullptr;
Loop::Hook renderHook = nullptr;
bool quit = false;

}  // namespace

void Loop::Step(double realDeltaSeconds) {
  using detail::Lifecycle;
  // Comes first because later steps read this frame's values, such as the frame count and the
  // delta times.
  Time::BeginFrame(realDeltaSeconds);
  JavaBridge::DeliverPosted();
  MessageQueue::Deliver();
  WebRequest::Poll();
  Input::BeginFrame(Time::frameCount());
  // May run no times, once or several times in a frame, as Time decides.
  while (Time::BeginFixedStep()) {
    Lifecycle::fixedUpdates().Run();
    if (physicsHook != nullptr) {
      physicsHook();
    }
    detail::RoutineScheduler::RunFixedStep();
    Time::EndFixedStep();
  }
  // Placed before the Update walk, so behaviours already queued get Start ahead of this frame's
  // Update.
  Lifecycle::RunPendingStarts();
  UiSystem::ProcessInput();
  Lifecycle::updates().Run();
  detail::RoutineScheduler::RunFrame();
  detail::InvokeScheduler::Run();
  TweenManager::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  Lifecycle::lateUpdates().Run();
  if (renderHook != nullptr) {
    renderHook();
  }
  detail::RoutineScheduler::RunEndOfFrame();
  // Comes last, so objects whose destruction was deferred still exist for the render hook and the
  // end-of-frame routines.
  Lifecycle::RunDeferredDestruction();
}

void Loop::SetPhysicsHook(Hook hook) noexcept {
  physicsHook = hook;
}
void Loop::SetRenderHook(Hook hook) noexcept {
  renderHook = hook;
}
void Loop::RequestQuit() noexcept {
  quit = true;
}
bool Loop::quitRequested() noexcept {
  return quit;
}

void Loop::Reset() {
  // The scene goes first, so anything its teardown adds to the queues is dropped by the clears
  // that follow. The hooks stay installed.
  Scene::current().Clear();
  detail::RoutineScheduler::Clear();
  detail::InvokeScheduler::Clear();
  detail::Lifecycle::Clear();
  MessageQueue::Clear();
  TweenManager::KillAll(false);
  Time::Reset();
  Input::Reset();
  EventSystem::Reset();
  quit = false;
}

}  // namespace engine
