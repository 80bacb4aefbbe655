#pragma once

#include <memory>
#include <vector>

#include "engine/platform/HapticsBackend.h"

namespace engine {

// Keeps every impact played, for tests and for a debug overlay on machines without rumble. The
// record is shared so that it stays readable after the backend is handed to Haptics.
class RecordingHapticsBackend : public HapticsBackend {
 public:
  explicit RecordingHapticsBackend(bool supported = true)
      : supported_(supported), impacts_(std::make_shared<std::vector<HapticImpact>>()) {}

  bool IsSupported() const override { return supported_; }
  void Play(HapticImpact impact) override;

  std::shared_ptr<const std::vector<HapticImpact>> impacts() const { return impacts_; }

 private:
  bool supported_;
  std::shared_ptr<std::vector<HapticImpact>> impacts_;
};

}  // namespace engine
