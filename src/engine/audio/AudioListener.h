#pragma once

namespace engine {

// The process-wide listener settings. pause holds every source where it is (their clocks stop too)
// until it is lifted; volume scales everything heard, in [0, 1].
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool pause);
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace engine
