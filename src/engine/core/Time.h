#pragma once

#include <cstdint>

namespace engine {

class HeadlessDriver;
class Loop;
class RealtimeDriver;

namespace detail {
// Times built from float steps (0.02 s frames, a 0.1 s delay) differ from their decimal sums by
// rounding; a deadline counts as reached within this margin, so five 0.02 s frames make 0.1 s.
inline constexpr double kTimeTolerance = 1e-6;
inline bool Reached(double now, double due) noexcept {
  return now + kTimeTolerance >= due;
}
}  // namespace detail

// Game and real time as the frame sees them. Absolute times are kept in double; the float
// accessors round them, as game code expects floats.
//
// time and deltaTime are sampled at the start of the frame; inside FixedUpdate and fixed-step
// routines they read fixedTime and fixedDeltaTime. deltaTime is the real frame time capped by
// maximumDeltaTime, then scaled. A time scale set during a frame applies from the next frame.
class Time {
 public:
  static float time() noexcept;
  static double timeAsDouble() noexcept;
  static float deltaTime() noexcept;
  static float unscaledTime() noexcept;
  static double unscaledTimeAsDouble() noexcept;
  static float unscaledDeltaTime() noexcept;
  // The real time the frame was stepped with, unrounded: stepping a frame with it again gives the
  // same times to the last bit (replays).
  static double unscaledDeltaTimeAsDouble() noexcept;
  // The live real clock: changes during a frame. Under a stepped driver it is the stepped time.
  static float realtimeSinceStartup() noexcept;
  static float fixedTime() noexcept;
  static int frameCount() noexcept;

  static float timeScale() noexcept;
  // Negative values are ignored.
  static void SetTimeScale(float scale) noexcept;
  static float fixedDeltaTime() noexcept;
  static void SetFixedDeltaTime(float seconds) noexcept;
  static float maximumDeltaTime() noexcept;
  static void SetMaximumDeltaTime(float seconds) noexcept;
  // −1 runs as fast as the driver can; otherwise frames per second the realtime driver aims at.
  static int targetFrameRate() noexcept;
  static void SetTargetFrameRate(int framesPerSecond) noexcept;

  static bool inFixedTimeStep() noexcept;

 private:
  friend class HeadlessDriver;
  friend class Loop;
  friend class RealtimeDriver;

  static void Reset() noexcept;
  static void BeginFrame(double realDeltaSeconds) noexcept;
  // True while a fixed step is due; advances fixedTime and enters the step.
  static bool BeginFixedStep() noexcept;
  static void EndFixedStep() noexcept;
  // Returns the mode it replaces.
  static bool SetSteppedRealtime(bool stepped) noexcept;
};

}  // namespace engine
