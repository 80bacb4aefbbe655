#include "engine/anim/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kImplicitWeight = 1.0f / 3.0f;

bool OutWeighted(const Keyframe& key) {
  return key.weightedMode == WeightedMode::Out || key.weightedMode == WeightedMode::Both;
}
bool InWeighted(const Keyframe& key) {
  return key.weightedMode == WeightedMode::In || key.weightedMode == WeightedMode::Both;
}

// Written as the left value plus a change, so that a flat segment (equal values, zero
// tangents) yields its value to the last bit and s = 0 yields the left key's value: the weights
// of the two values only sum to 1 up to rounding, which would make equal points unequal.
float Hermite(const Keyframe& left, const Keyframe& right, float time) {
  const float span = right.time - left.time;
  const float s = (time - left.time) / span;
  const float s2 = s * s;
  const float m0 = left.outTangent * span;
  const float m1 = right.inTangent * span;
  return left.value + (3.0f - 2.0f * s) * s2 * (right.value - left.value) +
         s * (s - 1.0f) * (s - 1.0f) * m0 + s2 * (s - 1.0f) * m1;
}

double Bezier(double p0, double p1, double p2, double p3, double u) {
  const double v = 1.0 - u;
  return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
}

// With weights in [0, 1] the time polynomial is monotone, so bisection always finds the one root.
float WeightedBezier(const Keyframe& left, const Keyframe& right, float time) {
  const double span = static_cast<double>(right.time) - left.time;
  const double outWeight = OutWeighted(left) ? left.outWeight : kImplicitWeight;
  const double inWeight = InWeighted(right) ? right.inWeight : kImplicitWeight;
  const double t0 = left.time;
  const double t1 = t0 + outWeight * span;
  const double t2 = right.time - inWeight * span;
  const double t3 = right.time;
  // Values relative to the left key, for the same exactness as the Hermite.
  const double v1 = outWeight * span * left.outTangent;
  const double v3 = static_cast<double>(right.value) - left.value;
  const double v2 = v3 - inWeight * span * right.inTangent;
  double lo = 0.0;
  double hi = 1.0;
  for (int i = 0; i < 50; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (Bezier(t0, t1, t2, t3, mid) < time) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return left.value + static_cast<float>(Bezier(0.0, v1, v2, v3, 0.5 * (lo + hi)));
}

std::vector<Keyframe> Sorted(std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return keys;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(Sorted(std::move(keys))) {}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) {
    return Curve({Keyframe(timeStart, valueStart)});
  }
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return Curve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) {
    return Curve({Keyframe(timeStart, valueStart)});
  }
  return Curve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
  return Linear(timeStart, value, timeEnd, value);
}

float Curve::Wrap(float time) const {
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  const WrapMode mode = time < first ? preWrapMode_ : postWrapMode_;
  const float span = last - first;
  // An infinite or NaN time has no place in a period; it takes the end it leans to.
  if (mode == WrapMode::Clamp || !(span > 0.0f) || !std::isfinite(time)) {
    return time < first ? first : last;
  }
  const float period = mode == WrapMode::Loop ? span : 2.0f * span;
  const float offset = time - first;
  // Clamped because the float remainder of a value just below a whole period can round up to
  // the period itself.
  float into = std::clamp(offset - std::floor(offset / period) * period, 0.0f, period);
  if (mode == WrapMode::PingPong) {
    into = span - std::abs(into - span);
  }
  return first + into;
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) {
    return 0.0f;
  }
  if (!(time >= keys_.front().time && time <= keys_.back().time)) {
    time = Wrap(time);
  }
  if (time <= keys_.front().time) {
    return keys_.front().value;
  }
  if (time >= keys_.back().time) {
    return keys_.back().value;
  }
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& next = *right;
  const Keyframe& previous = *(right - 1);
  // The weighted solve only comes near u = 0, so a key's own time is answered directly.
  if (time == previous.time) {
    return previous.value;
  }
  if (std::isinf(previous.outTangent) || std::isinf(next.inTangent)) {
    return previous.value;
  }
  if (OutWeighted(previous) || InWeighted(next)) {
    return WeightedBezier(previous, next, time);
  }
  return Hermite(previous, next, time);
}

int Curve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) {
    return -1;
  }
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

int Curve::AddKey(float time, float value) {
  const int index = AddKey(Keyframe(time, value));
  if (index < 0) {
    return index;
  }
  Keyframe& key = keys_[static_cast<std::size_t>(index)];
  const bool hasPrevious = index > 0;
  const bool hasNext = index + 1 < length();
  float slope = 0.0f;
  if (hasPrevious && hasNext) {
    const Keyframe& previous = keys_[static_cast<std::size_t>(index - 1)];
    const Keyframe& next = keys_[static_cast<std::size_t>(index + 1)];
    const float spanIn = key.time - previous.time;
    const float spanOut = next.time - key.time;
    const float slopeIn = (key.value - previous.value) / spanIn;
    const float slopeOut = (next.value - key.value) / spanOut;
    slope = (slopeIn * spanOut + slopeOut * spanIn) / (spanIn + spanOut);
  } else if (hasPrevious || hasNext) {
    const Keyframe& other = keys_[static_cast<std::size_t>(hasPrevious ? index - 1 : index + 1)];
    slope = (other.value - key.value) / (other.time - key.time);
  }
  key.inTangent = slope;
  key.outTangent = slope;
  return index;
}

}  // namespace engine
