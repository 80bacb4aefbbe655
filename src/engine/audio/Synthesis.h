#pragma once

#include <span>
#include <vector>

namespace engine {

// The shaping blocks that sound recipes are built from, beside the Noise source and the Biquad
// filter. Times are in seconds, lengths in frames; samples are mono floats.
class Synthesis {
 public:
  // The envelope of a struck sound: a raised-cosine rise over `attack`, then exp(-t / tau).
  // Silent before t = 0, so a later onset is Strike(t - onset, ...).
  static float Strike(float t, float attack, float tau);

  // Fades both ends over `fadeFrames` (at most half the clip each) and scales the loudest sample
  // to `peak`, so a one-shot neither starts nor stops with a step. A silent clip stays silent.
  static void FinishOneShot(std::span<float> samples, float peak, int fadeFrames);

  // A loop of `length` frames from a stream of length + overlap frames: the overlap is
  // cross-faded (equal power) into the start, so the last frame is followed by what the stream
  // had next and the wrap is as smooth as any other step. A part of the stream that repeats a
  // whole number of times in `length` keeps its phase across the wrap; inside the overlap it
  // swells (by up to the square root of 2), the price of a fade made for noise. Scaled to `peak`.
  static std::vector<float> MakeLoop(std::span<const float> stream, int length, float peak);
};

}  // namespace engine
