/*
 * Synthesises a fixed set of named sounds in code and caches each clip the first time it is asked
 * for. Get finds the name in the recipe table, runs that recipe's function and wraps the samples
 * in an AudioClip. The recipes mix seeded noise, filters and sine tones, mostly under Strike
 * envelopes; one-shots end in FinishOneShot, loops in MakeLoop. Those last steps set the final
 * level, so the gains inside a recipe matter only relative to each other.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kRate = static_cast<float>(ClipLibrary::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// Rounds to the nearest frame, so a product that falls just short of a whole number does not lose
// one.
int Frames(float seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}
float Seconds(int frame) {
  return static_cast<float>(frame) / kRate;
}

// Deterministic white noise in [-1, 1] (xorshift32), so every run synthesises the same clips.
class Noise {
 public:
  // The seed must not be 0: the shifts and xors would keep it at 0 and Next would return -1 for
  // good.
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the 32-bit state linearly: 0x80000000 is 2147483648, which gives 1 - 1 = 0.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }
  // Next is first moved to [0, 1]: for Uniform(0.01, 0.09), a Next of 0 becomes 0.5 and the result
  // is 0.05.
  float Uniform(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }

 private:
  std::uint32_t state_;
};

// Second-order filter (the usual cookbook forms), used to band-limit noise.
class Biquad {
 public:
  static Biquad LowPass(float hz, float q) { return Make(hz, q, 0); }
  static Biquad HighPass(float hz, float q) { return Make(hz, q, 1); }
  static Biquad BandPass(float hz, float q) { return Make(hz, q, 2); }

  // Each call advances the filter's memory, so it has to be fed every frame in order, even where
  // the envelope silences its output.
  float operator()(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  // kind is 0 for low-pass, 1 for high-pass and anything else for band-pass. All three share the
  // feedback terms a1_ and a2_, and are divided by a0 so that operator() needs no division.
  static Biquad Make(float hz, float q, int kind) {
    const float w = kTwoPi * hz / kRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    Biquad f;
    const float a0 = 1.0f + alpha;
    if (kind == 0) {
      f.b0_ = f.b2_ = (1.0f - c) / 2.0f / a0;
      f.b1_ = (1.0f - c) / a0;
    } else if (kind == 1) {
      f.b0_ = f.b2_ = (1.0f + c) / 2.0f / a0;
      f.b1_ = -(1.0f + c) / a0;
    } else {
      f.b0_ = alpha / a0;
      f.b1_ = 0.0f;
      f.b2_ = -alpha / a0;
    }
    f.a1_ = -2.0f * c / a0;
    f.a2_ = (1.0f - alpha) / a0;
    return f;
  }

  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// exp(-t / tau) after a raised-cosine attack, the shape of every struck sound here.
float Strike(float t, float attack, float tau) {
  if (t < 0.0f) {
    return 0.0f;
  }
  // The rise is 0 at t = 0, 0.5 at half the attack and 1 at its end. The decay already runs during
  // the attack, so the envelope's top stays a little below 1.
  const float rise =
      t < attack ? 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / attack) : 1.0f;
  return rise * std::exp(-t / tau);
}

// Scales to the given peak and fades both ends over `fade` seconds, so one-shots neither start
// nor stop with a step.
void FinishOneShot(Samples& s, float peak, float fade) {
  // At most half the clip per side, so the two fades never overlap in a very short clip.
  const int n = std::min(Frames(fade), static_cast<int>(s.size()) / 2);
  for (int i = 0; i < n; ++i) {
    // w is 0 for i = 0, which makes the very first and very last sample exactly 0.
    const float w = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) /
                                           static_cast<float>(n));
    s[static_cast<std::size_t>(i)] *= w;
    s[s.size() - 1 - static_cast<std::size_t>(i)] *= w;
  }
  // The peak is measured after the fades, since they may have lowered the loudest sample.
  float most = 0.0f;
  for (float x : s) {
    most = std::max(most, std::abs(x));
  }
  // An all-zero clip would otherwise be divided by zero.
  if (most > 0.0f) {
    for (float& x : s) {
      x *= peak / most;
    }
  }
}

// A loop of `length` frames from a stream of length + overlap frames: the overlap is cross-faded
// (equal power) into the start, so the last frame is followed by what the stream had next and the
// wrap is as smooth as any other step. Periodic parts of the stream pass through unchanged.
Samples MakeLoop(const Samples& stream, int length, float peak) {
  // The stream must hold at least length frames, and the overlap may not exceed length because it
  // is mixed into the loop's first frames.
  const int overlap = static_cast<int>(stream.size()) - length;
  Samples loop(stream.begin(), stream.begin() + length);
  for (int i = 0; i < overlap; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(overlap);
    const float fadeIn = std::sin(u * std::numbers::pi_v<float> / 2.0f);
    const float fadeOut = std::cos(u * std::numbers::pi_v<float> / 2.0f);
    const auto k = static_cast<std::size_t>(i);
    // At i = 0 the weights are 0 and 1, so loop[0] is stream[length], the frame that follows the
    // loop's last one, stream[length - 1]. By the end of the overlap the stream's own start has
    // taken over.
    loop[k] = stream[k] * fadeIn + stream[static_cast<std::size_t>(length) + k] * fadeOut;
  }
  float most = 0.0f;
  for (float x : loop) {
    most = std::max(most, std::abs(x));
  }
  for (float& x : loop) {
    x *= peak / most;
  }
  return loop;
}

// A short 1800 Hz tone gives the body, and band-passed noise that dies three times as fast gives
// the tick at its front.
Samples Click() {
  Samples s(static_cast<std::size_t>(Frames(0.035f)));
  Noise noise(0x1234567u);
  Biquad tone = Biquad::BandPass(3000.0f, 1.5f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    const float body = std::sin(kTwoPi * 1800.0f * t) * Strike(t, 0.0008f, 0.006f);
    const float tick = tone(noise.Next()) * Strike(t, 0.0005f, 0.002f);
    s[i] = body + 0.6f * tick;
  }
  FinishOneShot(s, 0.5f, 0.002f);
  return s;
}

Samples Money() {
  Samples s(static_cast<std::size_t>(Frames(0.7f)));
  struct Note {
    float start, hz;
  };
  // Two bright notes a fourth apart, each with a few softer harmonics.
  const std::array<Note, 2> notes{{{0.0f, 1318.5f}, {0.075f, 1760.0f}}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Before a note's start u is negative and Strike returns 0, so the second note adds nothing
    // for the first 0.075 s.
    const float t = Seconds(static_cast<int>(i));
    float sum = 0.0f;
    for (const Note& note : notes) {
      const float u = t - note.start;
      const float envelope = Strike(u, 0.002f, 0.16f);
      // The third harmonic has a decay of its own on top of the envelope, so each note starts
      // bright and mellows.
      sum +=
          envelope * (std::sin(kTwoPi * note.hz * u) + 0.35f * std::sin(kTwoPi * 2 * note.hz * u) +
                      0.12f * std::sin(kTwoPi * 3 * note.hz * u) * std::exp(-u / 0.05f));
    }
    s[i] = sum;
  }
  FinishOneShot(s, 0.6f, 0.01f);
  return s;
}

// Filtered noise under a sharp envelope makes the snap, with a 170 Hz thunk below it.
Samples Break() {
  Samples s(static_cast<std::size_t>(Frames(0.4f)));
  Noise noise(0xBADC0DEu);
  Biquad low = Biquad::LowPass(3500.0f, 0.7f);
  Biquad high = Biquad::HighPass(250.0f, 0.7f);
  Biquad knock = Biquad::BandPass(900.0f, 4.0f);
  // A few splinters crackle shortly after the main snap.
  std::array<float, 6> crackles{};
  // The onsets come from the same generator as the grit, so changing the number of crackles also
  // changes the noise that follows.
  for (float& c : crackles) {
    c = noise.Uniform(0.01f, 0.09f);
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    float envelope = Strike(t, 0.0008f, 0.028f);
    for (float c : crackles) {
      // The crackles add to the envelope rather than to the signal: each one briefly reopens the
      // same noise. The sum may pass 1, which FinishOneShot evens out.
      envelope += 0.5f * Strike(t - c, 0.0005f, 0.006f);
    }
    // Low-pass then high-pass leaves a band of roughly 250 to 3500 Hz; knock then picks out a
    // resonance near 900 Hz from it.
    const float grit = high(low(noise.Next()));
    const float thunk = std::sin(kTwoPi * 170.0f * t) * Strike(t, 0.001f, 0.045f);
    s[i] = envelope * (grit + 1.5f * knock(grit)) + 0.6f * thunk;
  }
  FinishOneShot(s, 0.75f, 0.002f);
  return s;
}

Samples Confetti() {
  Samples s(static_cast<std::size_t>(Frames(0.8f)));
  Noise noise(0xC0FFEEu);
  Biquad popColour = Biquad::HighPass(600.0f, 0.7f);
  Biquad popTop = Biquad::LowPass(5000.0f, 0.7f);
  struct Sparkle {
    float start, hz, gain;
  };
  std::array<Sparkle, 14> sparkles{};
  for (std::size_t k = 0; k < sparkles.size(); ++k) {
    // Drawn into a local first because the gain depends on it: a sparkle at 0.05 s gets 0.475, one
    // at 0.6 s only 0.2. The latest start leaves 0.2 s for a decay of 0.035 s, so no sparkle is
    // cut off audibly.
    const float start = noise.Uniform(0.05f, 0.6f);
    sparkles[k] = {start, noise.Uniform(2500.0f, 5500.0f), 0.5f * (1.0f - start)};
  }
  float phase = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    // The pop: a burst of air with a quick downward sweep under it.
    const float sweepHz = 180.0f + 500.0f * std::exp(-t / 0.012f);
    // The frequency changes every frame, so the phase is summed step by step; sin(kTwoPi * sweepHz
    // * t) would bend the pitch wrongly. The sweep falls from 680 Hz at the start towards 180 Hz.
    phase += kTwoPi * sweepHz / kRate;
    float sum = popTop(popColour(noise.Next())) * Strike(t, 0.0005f, 0.01f) +
                0.8f * std::sin(phase) * Strike(t, 0.001f, 0.03f);
    for (const Sparkle& sparkle : sparkles) {
      const float u = t - sparkle.start;
      sum += sparkle.gain * std::sin(kTwoPi * sparkle.hz * u) * Strike(u, 0.001f, 0.035f);
    }
    s[i] = sum;
  }
  FinishOneShot(s, 0.6f, 0.01f);
  return s;
}

// Periodic parts use whole numbers of cycles per loop so that they wrap exactly.
constexpr float kLoopSeconds = 1.0f;
// Extra frames rendered past the loop's end, which MakeLoop blends into its start.
constexpr float kOverlapSeconds = 0.05f;

// At a loop of one second, the 8 Hz swell and the 110, 220 and 330 Hz hum all fit a whole number
// of cycles. Changed frequencies must keep to that, or the wrap breaks their phase.
Samples Turn() {
  const int length = Frames(kLoopSeconds);
  Samples stream(static_cast<std::size_t>(length + Frames(kOverlapSeconds)));
  Noise noise(0x7E57u);
  Biquad body = Biquad::LowPass(1400.0f, 0.7f);
  Biquad shave = Biquad::BandPass(700.0f, 1.2f);
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    // Eight turns a second: the cut swells once per turn, and the spindle hums under it.
    const float turn = 0.65f + 0.35f * std::sin(kTwoPi * 8.0f * t);
    const float hum = std::sin(kTwoPi * 110.0f * t) + 0.4f * std::sin(kTwoPi * 220.0f * t) +
                      0.15f * std::sin(kTwoPi * 330.0f * t);
    const float n = noise.Next();
    // Both filters take the same noise sample, so they colour one cut instead of layering two. The
    // swell, between 0.3 and 1, shapes the cut but not the hum.
    stream[i] = turn * (0.8f * body(n) + 1.2f * shave(n)) + 0.18f * hum;
  }
  return MakeLoop(stream, length, 0.5f);
}

Samples Flat() {
  const int length = Frames(kLoopSeconds);
  Samples stream(static_cast<std::size_t>(length + Frames(kOverlapSeconds)));
  Noise noise(0xF1A7u);
  Biquad high = Biquad::HighPass(900.0f, 0.7f);
  Biquad low = Biquad::LowPass(5000.0f, 0.7f);
  Biquad rasp = Biquad::BandPass(2400.0f, 2.0f);
  Biquad roughness = Biquad::LowPass(40.0f, 0.7f);
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    // Six strokes a second, roughened by slow random flutter.
    const float stroke = 0.6f + 0.4f * std::sin(kTwoPi * 6.0f * t);
    // A 40 Hz low-pass leaves only a small part of the noise's strength, so the factor 6 lifts the
    // flutter to a noticeable depth around 1.
    const float flutter = 1.0f + 6.0f * roughness(noise.Next());
    // A second draw per frame keeps the cut's noise apart from the draw that drives the flutter.
    const float n = low(high(noise.Next()));
    stream[i] = stroke * flutter * (0.6f * n + 1.4f * rasp(n));
  }
  return MakeLoop(stream, length, 0.45f);
}

// name refers to string literals, so it stays valid for the whole run. loops has to agree with the
// finishing step inside make: true for recipes that return through MakeLoop.
struct Recipe {
  std::string_view name;
  Samples (*make)();
  bool loops;
};

constexpr std::array<Recipe, 6> kRecipes{{{"click", Click, false},
                                          {"money", Money, false},
                                          {"break", Break, false},
                                          {"confetti", Confetti, false},
                                          {"turn", Turn, true},
                                          {"flat", Flat, true}}};

// Filled by hand: the size follows kRecipes, but a new recipe also needs its entry here, or the
// list ends in an empty name.
constexpr std::array<std::string_view, kRecipes.size()> kNames{kRecipes[0].name, kRecipes[1].name,
                                                               kRecipes[2].name, kRecipes[3].name,
                                                               kRecipes[4].name, kRecipes[5].name};

const Recipe* FindRecipe(std::string_view name) {
  const auto found = std::find_if(kRecipes.begin(), kRecipes.end(),
                                  [&](const Recipe& r) { return r.name == name; });
  // The pointer leads into the constant table, so it never dangles.
  return found == kRecipes.end() ? nullptr : &*found;
}

}  // namespace

std::shared_ptr<AudioClip> ClipLibrary::Get(std::string_view name) {
  // std::less<> lets find compare a string_view directly, without building a std::string for each
  // lookup. The map holds a reference to every clip, so a clip once made lives on and later calls
  // return the same one.
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made;
  if (const auto found = made.find(name); found != made.end()) {
    return found->second;
  }
  const Recipe* recipe = FindRecipe(name);
  if (recipe == nullptr) {
    // A failed name is not cached, so each request for it logs again.
    Log::Error("ClipLibrary::Get: no sound is called '{}'", name);
    return nullptr;
  }
  auto clip = AudioClip::Create(std::string(name), recipe->make(), kSampleRate);
  made.emplace(std::string(name), clip);
  return clip;
}

std::span<const std::string_view> ClipLibrary::Names() {
  return kNames;
}

// An unknown name counts as not looping and, unlike in Get, is not logged.
bool ClipLibrary::Loops(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  return recipe != nullptr && recipe->loops;
}

}  // namespace engine
