#pragma once

namespace engine {

// One frame of the game, in this order and nowhere else:
//   queued messages and finished downloads → input → fixed steps (each: FixedUpdate, physics
//   hook, fixed-step routines) → pending Start calls → UI pointer events → Update → routines
//   (next frame, seconds, real seconds, conditions) → named delayed calls → tween pass →
//   LateUpdate → render hook → end-of-frame routines → deferred destruction.
// Drivers call Step; nothing else advances time.
class Loop {
 public:
  using Hook = void (*)();

  // realDeltaSeconds is the real time since the previous frame.
  static void Step(double realDeltaSeconds);

  // Installed by the runtime; none runs headless. The physics hook runs once per fixed step with
  // Time::deltaTime() reading the fixed step.
  static void SetPhysicsHook(Hook hook) noexcept;
  static void SetRenderHook(Hook hook) noexcept;

  static void RequestQuit() noexcept;
  static bool quitRequested() noexcept;

  // A fresh start for tests and tools: clears the scene, pending calls, messages, routines,
  // deferred destructions, time, input and the UI selection.
  static void Reset();
};

}  // namespace engine
