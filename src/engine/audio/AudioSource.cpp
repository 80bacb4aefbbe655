/*
 * Runs each source's playback state and clock, and mirrors every change to a device voice. The
 * clock decides when a one-shot ends or a loop wraps; the device is only told about it. Play and
 * UnPause get a voice through Voice(), which makes one on demand, while the other calls use
 * CurrentVoice(), which gives 0 once the device's epoch has moved on. All live sources sit in one
 * list, which AdvanceAll and ApplyListenerPause walk.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"

namespace engine {

namespace {

// Every constructed source; a source removes itself by swapping the last one into its slot.
std::vector<AudioSource*>& LiveSources() {
  static std::vector<AudioSource*> sources;
  return sources;
}

}  // namespace

AudioSource::AudioSource() {
  Register();
}

// The clock, state, voice and slot keep their defaults, so a copy starts out stopped. It must
// register itself, since each source needs its own slot in the list.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip(other.clip),
      playOnAwake(other.playOnAwake),
      pitch_(other.pitch_),
      volume_(other.volume_),
      loop_(other.loop_) {
  Register();
}

void AudioSource::Register() {
  slot_ = LiveSources().size();
  LiveSources().push_back(this);
}

AudioSource::~AudioSource() {
  std::vector<AudioSource*>& live = LiveSources();
  // With four sources, destroying the one in slot 1 moves the one in slot 3 there and updates its
  // slot_. For the last source these lines only assign it to itself.
  live[slot_] = live.back();
  live[slot_]->slot_ = slot_;
  live.pop_back();
  AudioDevice::Instance().DestroyVoice(CurrentVoice());
}

std::uint32_t AudioSource::CurrentVoice() const {
  return voiceEpoch_ == AudioDevice::Instance().epoch() ? voice_ : 0;
}

std::uint32_t AudioSource::Voice() {
  AudioDevice& device = AudioDevice::Instance();
  if (voiceEpoch_ != device.epoch() || voice_ == 0) {
    voice_ = device.CreateVoice();
    // Opening the device may have started a new epoch; the voice belongs to the current one.
    voiceEpoch_ = device.epoch();
    device.SetVoicePitch(voice_, pitch_);
    device.SetVoiceGain(voice_, volume_);
    device.SetVoiceLoop(voice_, loop_);
  }
  return voice_;
}

void AudioSource::Play() {
  // Play without a usable clip also ends whatever was playing before.
  if (!clip || clip->samples() == 0) {
    Stop();
    return;
  }
  // This second reference keeps the playing clip alive when clip is reassigned.
  playing_ = clip;
  state_ = State::Playing;
  time_ = 0.0f;
  AudioDevice::Instance().StartVoice(Voice(), *playing_, 0.0f, AudioListener::pause());
}

void AudioSource::Pause() {
  if (state_ != State::Playing) {
    return;
  }
  state_ = State::Paused;
  AudioDevice::Instance().PauseVoice(CurrentVoice());
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) {
    return;
  }
  state_ = State::Playing;
  AudioDevice& device = AudioDevice::Instance();
  if (CurrentVoice() == 0) {
    // The device was opened or replaced meanwhile: start a fresh voice where the clock stands.
    device.StartVoice(Voice(), *playing_, time_, AudioListener::pause());
  } else if (!AudioListener::pause()) {
    // Under a global pause the voice stays held; since the state is now Playing,
    // ApplyListenerPause resumes it later.
    device.ResumeVoice(voice_);
  }
}

void AudioSource::Stop() {
  const bool wasStopped = state_ == State::Stopped;
  state_ = State::Stopped;
  time_ = 0.0f;
  playing_.reset();
  if (!wasStopped) {
    AudioDevice::Instance().StopVoice(CurrentVoice());
  }
}

void AudioSource::SetPitch(float pitch) {
  const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (clamped != pitch_) {
    pitch_ = clamped;
    AudioDevice::Instance().SetVoicePitch(CurrentVoice(), pitch_);
  }
}

void AudioSource::SetVolume(float volume) {
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  if (clamped != volume_) {
    volume_ = clamped;
    AudioDevice::Instance().SetVoiceGain(CurrentVoice(), volume_);
  }
}

void AudioSource::SetLoop(bool loop) {
  if (loop != loop_) {
    loop_ = loop;
    AudioDevice::Instance().SetVoiceLoop(CurrentVoice(), loop_);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) {
    Play();
  }
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Advance(float dt) {
  if (state_ != State::Playing) {
    return;
  }
  // playing_ is set here, because Play sets it before entering Playing and Stop clears both.
  const float length = playing_->length();
  time_ += pitch_ * dt;
  if (time_ < length) {
    return;
  }
  if (loop_) {
    // Keeps the overshoot: with a length of 2 s, a clock at 2.2 s continues at 0.2 s.
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

void AudioSource::AdvanceAll(float unscaledDeltaTime) {
  // Written as a negation so that a NaN frame time is turned away too.
  if (AudioListener::pause() || !(unscaledDeltaTime > 0.0f)) {
    return;
  }
  // Index loop: Stop never adds or removes sources, so the list is stable during the walk.
  std::vector<AudioSource*>& live = LiveSources();
  for (std::size_t i = 0; i < live.size(); ++i) {
    live[i]->Advance(unscaledDeltaTime);
  }
}

void AudioSource::ApplyListenerPause(bool paused) {
  AudioDevice& device = AudioDevice::Instance();
  for (AudioSource* source : LiveSources()) {
    // Sources paused by their own Pause are skipped, so lifting the global pause does not start
    // them.
    if (source->state_ != State::Playing) {
      continue;
    }
    if (paused) {
      device.PauseVoice(source->CurrentVoice());
    } else {
      device.ResumeVoice(source->CurrentVoice());
    }
  }
}

}  // namespace engine
