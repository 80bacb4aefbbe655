#pragma once

namespace engine {

// The easing curves a tween can follow. Unset behaves as OutQuad, the default of a new tween.
enum class Ease {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction at `time` of `duration` seconds (0 at the start, 1 at the end; Back and
// Elastic leave [0, 1] on the way). overshootOrAmplitude is the Back overshoot or the Elastic
// amplitude; period 0 lets Elastic pick 0.3·duration (0.45·duration for InOut). A zero duration
// is already at its end.
float EaseValue(Ease ease, float time, float duration,
                float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine
