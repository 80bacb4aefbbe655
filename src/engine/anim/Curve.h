#pragma once

#include <vector>

namespace engine {

// Which sides of a key carry an explicit weight; an unweighted side behaves as weight 1/3.
enum class WeightedMode { None, In, Out, Both };

// One key of a Curve. Tangents are slopes (value units per time unit); an infinite tangent on
// either side of a segment turns it into a step that holds the left value.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  float inWeight = 1.0f / 3.0f;
  float outWeight = 1.0f / 3.0f;
  WeightedMode weightedMode = WeightedMode::None;

  Keyframe() = default;
  Keyframe(float keyTime, float keyValue) : time(keyTime), value(keyValue) {}
  Keyframe(float keyTime, float keyValue, float in, float out)
      : time(keyTime), value(keyValue), inTangent(in), outTangent(out) {}
};

// How a curve answers outside its keys: Clamp holds the nearest end key's value, Loop repeats the
// keyed span, PingPong repeats it mirrored every other time.
enum class WrapMode { Clamp, Loop, PingPong };

// A keyed function of one float: cubic Hermite between keys (a cubic Bézier where a side is
// weighted), wrapped before the first and after the last key by its own wrap mode on each side
// (Clamp unless set), constant with one key and 0 with none. Keys are always kept sorted by
// time.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static Curve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  // Inserts a key with smooth tangents: the slope through its neighbours, each side weighted by
  // the other side's time span (the one-sided slope at the ends, flat for a lone key). Returns
  // its index, or -1 when a key already sits at that time.
  int AddKey(float time, float value);
  // Inserts the key as given; returns its index, or -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  WrapMode preWrapMode() const { return preWrapMode_; }
  WrapMode postWrapMode() const { return postWrapMode_; }
  void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
  void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

 private:
  // Maps a time outside the keys back into them (or onto the nearest end for Clamp).
  float Wrap(float time) const;

  std::vector<Keyframe> keys_;
  WrapMode preWrapMode_ = WrapMode::Clamp;
  WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace engine
