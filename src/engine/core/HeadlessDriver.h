#pragma once

namespace engine {

// Steps frames at a fixed real frame time, with no window or clock: while the driver lives the
// real clock reads the stepped time, so runs are reproducible; once it is gone the clock reads as
// it did before the driver was made.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(double frameSeconds = 1.0 / 60.0);
  ~HeadlessDriver();
  // The clock mode is restored once per driver, so a driver is neither copied nor moved.
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  void Step(int frames = 1);
  // Steps until game time has advanced by at least seconds (or the limit of frames is reached).
  void StepSeconds(double seconds, int frameLimit = 100000);

  double frameSeconds() const noexcept { return frameSeconds_; }
  void SetFrameSeconds(double seconds) noexcept { frameSeconds_ = seconds; }

 private:
  double frameSeconds_;
  bool previouslyStepped_;
};

}  // namespace engine
