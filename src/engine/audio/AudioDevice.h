#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class AudioClip;

// The one sound output of the process. It opens lazily (the first time a source plays) or when the
// runtime calls Open. Without a usable device, or when headless (SetHeadless, or the environment
// variable PENCILS_HEADLESS=1), every call is a silent no-op after one logged line; sources keep
// their own clocks either way, so game code behaves the same with or without sound.
//
// Voices are the device's playback channels, one per AudioSource that has played. Their ids are
// only meaningful for the epoch they were made in: closing or reopening the device starts a new
// epoch, and a source holding an older id asks for a new voice.
class AudioDevice {
 public:
  static AudioDevice& Instance();

  // true: closes the device and keeps it closed; false: allows opening again.
  static void SetHeadless(bool headless);
  static bool headless();

  // Opens the default output. Returns whether a device is open afterwards.
  bool Open();
  // Opens a device that mixes only when Render is called (mono float frames at sampleRate), for
  // exercising the real mixer without a sound card. Replaces any open device.
  bool OpenLoopback(int sampleRate);
  // Mixes the next frames.size() mono frames into frames; zeros when no loopback device is open.
  void Render(std::span<float> frames);
  void Close();
  bool isOpen() const;
  std::uint64_t epoch() const { return epoch_; }

  // Advances every source's clock by dt seconds (the unscaled frame time); once per frame.
  static void Update(float unscaledDeltaTime);

  // Forgets the device's upload of a clip that is going away. Safe at any time, even at exit.
  static void ForgetClip(const AudioClip& clip);

  // Voice control for AudioSource. A zero voice means "no voice" and every call ignores it.
  std::uint32_t CreateVoice();
  void DestroyVoice(std::uint32_t voice);
  // Starts clip from offset seconds; when paused (global pause), it is prepared but held.
  void StartVoice(std::uint32_t voice, const AudioClip& clip, float offset, bool held);
  void PauseVoice(std::uint32_t voice);
  void ResumeVoice(std::uint32_t voice);
  void StopVoice(std::uint32_t voice);
  void SetVoicePitch(std::uint32_t voice, float pitch);
  void SetVoiceGain(std::uint32_t voice, float gain);
  void SetVoiceLoop(std::uint32_t voice, bool loop);
  void SetListenerGain(float gain);

  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  AudioDevice();
  struct Backend;

  bool Install(std::unique_ptr<Backend> backend);

  std::unique_ptr<Backend> backend_;
  std::uint64_t epoch_ = 1;
  // A failed default open, or silence by request, is reported once and not retried every frame.
  bool openFailed_ = false;
  bool headlessReported_ = false;
};

}  // namespace engine
