#pragma once

#include <memory>

#include "engine/platform/HapticsBackend.h"

namespace engine {

// The haptics facility the game's feedback calls. Without a backend nothing is supported and
// impacts do nothing; throttling and the player's vibration setting are the caller's business.
class Haptics {
 public:
  static bool IsSupported();
  // Always false here: this build runs on the desktop.
  static bool IsAndroid() { return false; }
  static void LightImpact();
  static void MediumImpact();

  // Installs the backend (none by default); returns the previous one.
  static std::unique_ptr<HapticsBackend> SetBackend(std::unique_ptr<HapticsBackend> backend);
};

}  // namespace engine
