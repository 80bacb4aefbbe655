/*
 * Keeps the global pause flag and volume as process-wide state and pushes each change on: a pause
 * to the playing sources, a volume to the device as its listener gain.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

bool listenerPaused = false;
float listenerVolume = 1.0f;

}  // namespace

bool AudioListener::pause() {
  return listenerPaused;
}

void AudioListener::SetPause(bool pause) {
  // Setting the same state again does not touch the voices.
  if (pause == listenerPaused) {
    return;
  }
  listenerPaused = pause;
  AudioSource::ApplyListenerPause(pause);
}

float AudioListener::volume() {
  return listenerVolume;
}

void AudioListener::SetVolume(float volume) {
  listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  AudioDevice::Instance().SetListenerGain(listenerVolume);
}

}  // namespace engine
