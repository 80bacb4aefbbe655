/*
 * Keeps game time in one file-local clock, which is advanced once per frame and read through
 * static accessors. BeginFrame samples the frame; BeginFixedStep is then repeated until it returns
 * false, with EndFixedStep closing each step it opened. While a step is open, a flag in the clock
 * switches the time and deltaTime readers to the fixed values.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

namespace {

struct Clock {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double realDeltaTime = 0.0;
  int frameCount = 0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.33333334f;
  int targetFrameRate = -1;
  bool inFixedStep = false;
  bool steppedRealtime = false;
};

Clock clock;
// Taken during static initialization and left alone by Reset, so the live real clock keeps running
// across resets.
const auto startup = std::chrono::steady_clock::now();

}  // namespace

float Time::time() noexcept {
  return static_cast<float>(clock.inFixedStep ? clock.fixedTime : clock.time);
}
double Time::timeAsDouble() noexcept {
  return clock.inFixedStep ? clock.fixedTime : clock.time;
}
float Time::deltaTime() noexcept {
  return clock.inFixedStep ? clock.fixedDeltaTime : clock.deltaTime;
}
float Time::unscaledTime() noexcept {
  return static_cast<float>(clock.unscaledTime);
}
double Time::unscaledTimeAsDouble() noexcept {
  return clock.unscaledTime;
}
float Time::unscaledDeltaTime() noexcept {
  return clock.unscaledDeltaTime;
}
double Time::unscaledDeltaTimeAsDouble() noexcept {
  return clock.realDeltaTime;
}

float Time::realtimeSinceStartup() noexcept {
  if (clock.steppedRealtime) {
    return static_cast<float>(clock.unscaledTime);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - startup;
  return static_cast<float>(elapsed.count());
}

float Time::fixedTime() noexcept {
  return static_cast<float>(clock.fixedTime);
}
int Time::frameCount() noexcept {
  return clock.frameCount;
}
float Time::timeScale() noexcept {
  return clock.timeScale;
}

// Zero is allowed and pauses the game: time stops growing, so no further fixed steps fall due. NaN
// fails the comparison and is ignored like a negative value.
void Time::SetTimeScale(float scale) noexcept {
  if (scale >= 0.0f) {
    clock.timeScale = scale;
  }
}

float Time::fixedDeltaTime() noexcept {
  return clock.fixedDeltaTime;
}

// Zero must be refused, since a step that does not advance fixedTime would stay due forever.
void Time::SetFixedDeltaTime(float seconds) noexcept {
  if (seconds > 0.0f) {
    clock.fixedDeltaTime = seconds;
  }
}

float Time::maximumDeltaTime() noexcept {
  return clock.maximumDeltaTime;
}

void Time::SetMaximumDeltaTime(float seconds) noexcept {
  if (seconds > 0.0f) {
    clock.maximumDeltaTime = seconds;
  }
}

int Time::targetFrameRate() noexcept {
  return clock.targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) noexcept {
  clock.targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Time::inFixedTimeStep() noexcept {
  return clock.inFixedStep;
}

// Settings such as timeScale return to their defaults along with the times. Only the stepped mode
// is carried over.
void Time::Reset() noexcept {
  const bool stepped = clock.steppedRealtime;
  clock = Clock{};
  clock.steppedRealtime = stepped;
}

void Time::BeginFrame(double realDeltaSeconds) noexcept {
  const double real = std::max(realDeltaSeconds, 0.0);
  ++clock.frameCount;
  clock.unscaledDeltaTime = static_cast<float>(real);
  clock.realDeltaTime = real;
  // Unscaled time takes the uncapped value. After a 1 s hitch at scale 0.5 it grows by 1, while
  // time grows by about 0.167, half the default cap.
  clock.unscaledTime += real;
  // The cap applies to the real frame time, before scaling.
  const float capped = std::min(static_cast<float>(real), clock.maximumDeltaTime);
  clock.deltaTime = capped * clock.timeScale;
  clock.time += static_cast<double>(clock.deltaTime);
}

// With time at 0.05, fixedTime at 0 and a step of 0.02, calls succeed at 0.02 and 0.04, then fail
// at 0.06. The remaining 0.01 counts towards the next frame.
bool Time::BeginFixedStep() noexcept {
  const double next = clock.fixedTime + static_cast<double>(clock.fixedDeltaTime);
  if (!detail::Reached(clock.time, next)) {
    return false;
  }
  clock.fixedTime = next;
  clock.inFixedStep = true;
  return true;
}

void Time::EndFixedStep() noexcept {
  clock.inFixedStep = false;
}

// Handing back the old mode lets a caller restore it when done.
bool Time::SetSteppedRealtime(bool stepped) noexcept {
  return std::exchange(clock.steppedRealtime, stepped);
}

}  // namespace engine
