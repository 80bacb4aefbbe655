#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A shared sound asset: mono PCM held as floats in [-1, 1] at a fixed sample rate. The device
// uploads it the first time a source plays it and frees the upload when the clip goes away.
class AudioClip {
 public:
  // 16-bit samples map to [-1, 1) (full scale 32768); float samples are clamped to [-1, 1].
  static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> samples,
                                           int frequency);
  static std::shared_ptr<AudioClip> Create(std::string name, std::span<const std::int16_t> samples,
                                           int frequency);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int samples() const { return static_cast<int>(data_.size()); }
  int channels() const { return 1; }
  // Seconds.
  float length() const {
    return frequency_ > 0 ? static_cast<float>(data_.size()) / static_cast<float>(frequency_) : 0;
  }
  std::span<const float> data() const { return data_; }

 private:
  AudioClip(std::string name, std::vector<float> data, int frequency);

  std::string name_;
  std::vector<float> data_;
  int frequency_;
};

}  // namespace engine
