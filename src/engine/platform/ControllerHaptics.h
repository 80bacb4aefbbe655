#pragma once

#include "engine/platform/HapticsBackend.h"

namespace engine {

// Haptic impacts as a game controller's rumble: the first connected controller is used, and
// the one in use is looked for again whenever it is gone, so controllers plugged in or pulled
// out while the game runs are followed. With no controller, nothing is supported.
//
// The controller's state is refreshed on demand (IsSupported, Play) rather than through the
// event queue, so it works whether or not a window pumps events and never fills the queue with
// stick motion nobody reads.
class ControllerHaptics final : public HapticsBackend {
 public:
  // Rumble strengths (of 0xFFFF) and lengths of the two impacts: a light tick mostly on the
  // high-frequency motor, a medium knock on both.
  static constexpr unsigned kLightStrength = 0x4000;
  static constexpr unsigned kLightMilliseconds = 25;
  static constexpr unsigned kMediumStrength = 0xA000;
  static constexpr unsigned kMediumMilliseconds = 45;

  // Makes a ControllerHaptics the Haptics backend. False, with a log line and the previous
  // backend left in place, when the controller subsystem cannot start.
  static bool Install();

  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;
  ~ControllerHaptics() override;

  bool IsSupported() const override;
  void Play(HapticImpact impact) override;

 private:
  ControllerHaptics() = default;
  // Drops a controller that went away and opens the first connected one if none is open.
  void Refresh() const;

  mutable void* controller_ = nullptr;  // SDL_GameController*
};

}  // namespace engine
