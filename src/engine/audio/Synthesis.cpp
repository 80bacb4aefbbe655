/*
 * Shapes raw samples into finished sounds: an envelope for struck tones, end fades for one-shots
 * and a cross-fade for loops. Both finishing steps scale last, so the requested peak holds for the
 * result.
 */
#include "engine/audio/Synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

void ScaleToPeak(std::span<float> samples, float peak) {
  float most = 0.0f;
  for (float x : samples) {
    most = std::max(most, std::abs(x));
  }
  // Leaves silence alone instead of dividing by zero.
  if (most > 0.0f) {
    for (float& x : samples) {
      x *= peak / most;
    }
  }
}

}  // namespace

float Synthesis::Strike(float t, float attack, float tau) {
  if (t < 0.0f) {
    return 0.0f;
  }
  // Half-way through the attack the rise is 0.5 - 0.5 * cos(pi / 2) = 0.5.
  const float rise =
      t < attack ? 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / attack) : 1.0f;
  return rise * std::exp(-t / tau);
}

void Synthesis::FinishOneShot(std::span<float> samples, float peak, int fadeFrames) {
  const int n = std::min(fadeFrames, static_cast<int>(samples.size()) / 2);
  for (int i = 0; i < n; ++i) {
    const float w = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) /
                                           static_cast<float>(n));
    samples[static_cast<std::size_t>(i)] *= w;
    samples[samples.size() - 1 - static_cast<std::size_t>(i)] *= w;
  }
  ScaleToPeak(samples, peak);
}

std::vector<float> Synthesis::MakeLoop(std::span<const float> stream, int length, float peak) {
  // The stream must be at least length frames long, and the overlap no longer than length.
  const int overlap = static_cast<int>(stream.size()) - length;
  std::vector<float> loop(stream.begin(), stream.begin() + length);
  for (int i = 0; i < overlap; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(overlap);
    const float fadeIn = std::sin(u * std::numbers::pi_v<float> / 2.0f);
    const float fadeOut = std::cos(u * std::numbers::pi_v<float> / 2.0f);
    const auto k = static_cast<std::size_t>(i);
    // loop[0] becomes stream[length], the direct successor of the loop's last frame.
    loop[k] = stream[k] * fadeIn + stream[static_cast<std::size_t>(length) + k] * fadeOut;
  }
  ScaleToPeak(loop, peak);
  return loop;
}

}  // namespace engine
