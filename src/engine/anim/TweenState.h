#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Curve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/InlineFunction.h"
#include "engine/anim/PunchPath.h"
#include "engine/anim/TweenSettings.h"
#include "engine/core/Object.h"

namespace engine {

using TweenCallback = InlineFunction<void()>;

namespace detail {

// What a tween drives. Every value kind reads and writes its property as a vec4 (a float in x,
// a quaternion as x, y, z, w) so that one pooled record serves them all.
enum class TweenKind {
  Value,       // start + change·k per component
  Quaternion,  // Slerp(start, end, k), clamped
  Rotation,    // Euler angles tweened component-wise, written as a quaternion
  Punch,       // start + PunchPath offset
  Blend,       // adds the change of an accumulator to whatever the property holds
  Sequence,
};

struct TweenState;

// A nested tween (tween != nullptr) or a callback (an index into TweenState::callbacks) at a
// position on the sequence's timeline.
struct SequenceItem {
  float start = 0.0f;
  TweenState* tween = nullptr;
  int callback = -1;
};

// One pooled tween or sequence. Fields fall into settings (fixed before start-up), playback state
// and captured values; Reset restores the defaults of a new tween but keeps buffer capacity.
struct TweenState {
  // Pool bookkeeping.
  std::uint32_t slot = 0;
  std::uint32_t generation = 1;
  bool inUse = false;
  bool killed = false;
  bool isSequenced = false;
  // The tween pass that last reached this record, and whether its kill waits for the next pass.
  std::uint64_t passed = 0;
  bool killNextPass = false;

  // Settings.
  TweenKind kind = TweenKind::Value;
  ObjectHandle target;
  bool hasTarget = false;
  std::int64_t id = 0;
  bool hasId = false;
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshootOrAmplitude = kDefaultOvershoot;
  float period = 0.0f;
  bool useCurve = false;
  Curve curve;
  float timeScale = 1.0f;
  bool timeScaleIndependent = false;
  bool relative = false;
  bool isFrom = false;
  bool autoKill = true;
  RotateMode rotateMode = RotateMode::Fast;
  int vibrato = 10;
  float elasticity = 1.0f;

  // Playback. Loops are counted per one-way pass; when complete, position == duration and
  // completedLoops == loops.
  bool delayComplete = false;
  float elapsedDelay = 0.0f;
  bool started = false;
  bool complete = false;
  int completedLoops = 0;
  float position = 0.0f;

  // Values. For Value and Blend kinds `end` holds the given end (or by) value until start-up.
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  glm::vec4 change{0.0f};
  glm::vec4 blended{0.0f};
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
  PunchPath punch;
  InlineFunction<glm::vec4()> getter;
  InlineFunction<void(glm::vec4)> setter;

  TweenCallback onStart;
  TweenCallback onUpdate;
  TweenCallback onStepComplete;
  TweenCallback onComplete;
  TweenCallback onKill;

  // Sequence timeline: D is `duration`, L the last insertion time.
  std::vector<SequenceItem> items;
  std::vector<TweenCallback> callbacks;
  float lastInsertion = 0.0f;

  void Reset();
  // One loop. A sequence's delay is a leading interval of every loop: StartUp folds it into the
  // timeline, and until then it is counted here.
  float LoopDuration() const { return kind == TweenKind::Sequence ? duration + delay : duration; }
  // The whole span a nested item occupies on its sequence's timeline.
  float FullDuration() const { return LoopDuration() * static_cast<float>(loops); }
};

}  // namespace detail
}  // namespace engine
