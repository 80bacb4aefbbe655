#pragma once

namespace engine {

// Steps frames at a fixed real frame time, with no window or clock: the real clock reads the
// stepped time, so runs are reproducible.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(double frameSeconds = 1.0 / 60.0);

  void Step(int frames = 1);
  // Steps until game time has advanced by at least seconds (or the limit of frames is reached).
  void StepSeconds(double seconds, int frameLimit = 100000);

  double frameSeconds() const noexcept { return frameSeconds_; }
  void SetFrameSeconds(double seconds) noexcept { frameSeconds_ = seconds; }

 private:
  double frameSeconds_;
};

}  // namespace engine
