#pragma once

namespace engine {

enum class HapticImpact { Light, Medium };

// What plays haptic pulses on a device: a game controller's rumble, a phone's vibrator, or a
// recorder in tests.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual bool IsSupported() const = 0;
  virtual void Play(HapticImpact impact) = 0;
};

}  // namespace engine
