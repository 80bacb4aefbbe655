/*
 * Turns float or 16-bit samples into the one float format that clips hold, and ties a clip's
 * lifetime to its upload on the audio device. Both Create overloads convert into a new vector, so
 * the caller's span need not outlive the call.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Assert.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> data, int frequency)
    : name_(std::move(name)), data_(std::move(data)), frequency_(frequency) {
  ENGINE_ASSERT(frequency > 0, "AudioClip::Create: the sample rate must be positive");
}

AudioClip::~AudioClip() {
  // Uploads are keyed by clip address, so the entry must go before another clip can be allocated
  // at the same address.
  AudioDevice::ForgetClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> samples,
                                             int frequency) {
  std::vector<float> data(samples.size());
  std::transform(samples.begin(), samples.end(), data.begin(),
                 [](float s) { return std::clamp(s, -1.0f, 1.0f); });
  // The constructor is private, which rules out make_shared.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), frequency));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name,
                                             std::span<const std::int16_t> samples, int frequency) {
  std::vector<float> data(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to about 0.99997.
  std::transform(samples.begin(), samples.end(), data.begin(),
                 [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), frequency));
}

}  // namespace engine
