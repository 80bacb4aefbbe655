#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"

namespace engine {

class AudioClip;

// Plays one clip at a time. The source keeps its own playback clock (time advances by pitch times
// the unscaled frame time, and stands still while paused or while AudioListener::pause is set), so
// isPlaying, time and the end of a one-shot behave the same with and without a sound device.
// A copy (Instantiate) takes the settings but not the playback. Disabling the source, deactivating
// its object or destroying either stops it; with playOnAwake it starts whenever it is enabled.
class AudioSource : public Cloneable<AudioSource, Behaviour> {
 public:
  std::shared_ptr<AudioClip> clip;
  bool playOnAwake = false;

  AudioSource();
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource() override;

  // Starts the clip from its beginning, also when it is already playing.
  void Play();
  // Holds the playback where it is; UnPause continues it. Neither does anything when stopped.
  void Pause();
  void UnPause();
  // Ends the playback and rewinds.
  void Stop();

  // Playing and not paused by Pause (a global pause leaves this true).
  bool isPlaying() const { return state_ == State::Playing; }
  // Seconds into the clip.
  float time() const { return time_; }

  // Playback rate: 2 is an octave up and twice as fast. Reverse playback is not supported; the
  // rate is kept within [kMinPitch, kMaxPitch].
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // [0, 1].
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 3.0f;

  // Advances every live source's clock; AudioDevice::Update calls this once per frame.
  static void AdvanceAll(float unscaledDeltaTime);
  // Holds or releases the voices of every playing source (AudioListener::SetPause).
  static void ApplyListenerPause(bool paused);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };

  void Advance(float dt);
  // The voice of the device's current epoch, made (and given this source's settings) on demand.
  std::uint32_t Voice();
  // The voice if it belongs to the device's current epoch, else 0 (which the device ignores).
  std::uint32_t CurrentVoice() const;
  void Register();

  std::shared_ptr<AudioClip> playing_;  // the clip being played (clip may change meanwhile)
  State state_ = State::Stopped;
  float time_ = 0.0f;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool loop_ = false;
  std::uint32_t voice_ = 0;
  std::uint64_t voiceEpoch_ = 0;
  // Position in the live-source list, for removal in constant time.
  std::size_t slot_ = 0;
};

}  // namespace engine
