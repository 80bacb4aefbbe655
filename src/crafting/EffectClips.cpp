/*
 * Computes the game's sound effects sample by sample and hands them out by name. Get finds the
 * name in a table that pairs it with a generator function, runs the generator on the first request
 * and keeps the resulting clip for later ones. One-shot generators mix decaying tones with
 * filtered noise and end in Synthesis::FinishOneShot; the looping ones render slightly more than
 * the loop and end in Synthesis::MakeLoop. Noise sources and filters carry state from sample to
 * sample, so the order and number of their calls is part of the sound.
 */
#include "crafting/EffectClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Biquad.h"
#include "engine/audio/Noise.h"
#include "engine/audio/Synthesis.h"
#include "engine/core/Log.h"

namespace {

using engine::Biquad;
using engine::Noise;
using engine::Synthesis;

// Times and filters here are worked out at this rate, and Get creates the clip with the same
// number, so pitches and lengths come out as written.
constexpr float kRate = static_cast<float>(EffectClips::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// Rounds to the nearest whole sample: 0.7 s gives 30870 frames, 0.002 s gives 88.
int Frames(float seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}
float Seconds(int frame) {
  return static_cast<float>(frame) / kRate;
}
float Strike(float t, float attack, float tau) {
  return Synthesis::Strike(t, attack, tau);
}
// Binds the filter to kRate, as HighPass and BandPass below do, so the generators name just a
// frequency and a Q.
Biquad LowPass(float hz, float q) {
  return Biquad::LowPass(hz, q, kRate);
}
Biquad HighPass(float hz, float q) {
  return Biquad::HighPass(hz, q, kRate);
}
Biquad BandPass(float hz, float q) {
  return Biquad::BandPass(hz, q, kRate);
}

// An 1800 Hz tone gives the click its pitch and a shorter burst of noise around 3000 Hz its edge;
// their decay times of 6 ms and 2 ms are far shorter than the 35 ms buffer.
Samples Click() {
  Samples s(static_cast<std::size_t>(Frames(0.035f)));
  Noise noise(0x1234567u);
  Biquad tone = BandPass(3000.0f, 1.5f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    const float body = std::sin(kTwoPi * 1800.0f * t) * Strike(t, 0.0008f, 0.006f);
    const float tick = tone(noise.Next()) * Strike(t, 0.0005f, 0.002f);
    s[i] = body + 0.6f * tick;
  }
  Synthesis::FinishOneShot(s, 0.5f, Frames(0.002f));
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
    const float t = Seconds(static_cast<int>(i));
    float sum = 0.0f;
    for (const Note& note : notes) {
      // Negative until the note starts. Both notes are evaluated from frame 0, so the second one's
      // silence during the first 75 ms rests on Strike alone.
      const float u = t - note.start;
      const float envelope = Strike(u, 0.002f, 0.16f);
      sum +=
          envelope * (std::sin(kTwoPi * note.hz * u) + 0.35f * std::sin(kTwoPi * 2 * note.hz * u) +
                      0.12f * std::sin(kTwoPi * 3 * note.hz * u) * std::exp(-u / 0.05f));
    }
    s[i] = sum;
  }
  Synthesis::FinishOneShot(s, 0.6f, Frames(0.01f));
  return s;
}

// The splinters are bumps in the envelope of the snap's own noise, not separate sounds, so they
// share its colour. The 170 Hz thump has an envelope of its own.
Samples Break() {
  Samples s(static_cast<std::size_t>(Frames(0.4f)));
  Noise noise(0xBADC0DEu);
  Biquad low = LowPass(3500.0f, 0.7f);
  Biquad high = HighPass(250.0f, 0.7f);
  Biquad knock = BandPass(900.0f, 4.0f);
  // A few splinters crackle shortly after the main snap.
  std::array<float, 6> crackles{};
  // Drawn from the generator that also feeds the grit, so changing the number of crackles shifts
  // the noise that follows.
  for (float& c : crackles) {
    c = noise.Uniform(0.01f, 0.09f);
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    float envelope = Strike(t, 0.0008f, 0.028f);
    for (float c : crackles) {
      envelope += 0.5f * Strike(t - c, 0.0005f, 0.006f);
    }
    // The two filters in series leave roughly 250 to 3500 Hz; knock then brings out the part
    // around 900 Hz.
    const float grit = high(low(noise.Next()));
    const float thunk = std::sin(kTwoPi * 170.0f * t) * Strike(t, 0.001f, 0.045f);
    s[i] = envelope * (grit + 1.5f * knock(grit)) + 0.6f * thunk;
  }
  Synthesis::FinishOneShot(s, 0.75f, Frames(0.002f));
  return s;
}

Samples Confetti() {
  Samples s(static_cast<std::size_t>(Frames(0.8f)));
  Noise noise(0xC0FFEEu);
  Biquad popColour = HighPass(600.0f, 0.7f);
  Biquad popTop = LowPass(5000.0f, 0.7f);
  struct Sparkle {
    float start, hz, gain;
  };
  std::array<Sparkle, 14> sparkles{};
  for (std::size_t k = 0; k < sparkles.size(); ++k) {
    // Drawn first because the gain depends on it: a sparkle at 0.05 s gets 0.475, one at 0.6 s
    // gets 0.2, so the shower fades out.
    const float start = noise.Uniform(0.05f, 0.6f);
    sparkles[k] = {start, noise.Uniform(2500.0f, 5500.0f), 0.5f * (1.0f - start)};
  }
  float phase = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    // The pop: a burst of air with a quick downward sweep under it.
    const float sweepHz = 180.0f + 500.0f * std::exp(-t / 0.012f);
    // The phase is summed frame by frame because the frequency moves, from 680 Hz at the start
    // through about 364 Hz after 12 ms towards 180 Hz. Multiplying the momentary frequency by t
    // would not follow that sweep.
    phase += kTwoPi * sweepHz / kRate;
    float sum = popTop(popColour(noise.Next())) * Strike(t, 0.0005f, 0.01f) +
                0.8f * std::sin(phase) * Strike(t, 0.001f, 0.03f);
    for (const Sparkle& sparkle : sparkles) {
      const float u = t - sparkle.start;
      sum += sparkle.gain * std::sin(kTwoPi * sparkle.hz * u) * Strike(u, 0.001f, 0.035f);
    }
    s[i] = sum;
  }
  Synthesis::FinishOneShot(s, 0.6f, Frames(0.01f));
  return s;
}

// A star won: a rising major arpeggio of soft bell notes, the last one held under a shimmer.
Samples Star() {
  Samples s(static_cast<std::size_t>(Frames(0.9f)));
  Noise noise(0x57A12u);
  Biquad air = HighPass(6000.0f, 0.7f);
  struct Note {
    float start, hz, tau;
  };
  // The last note decays over 0.3 s against about 0.1 s for the others, which keeps it ringing
  // after the run-up.
  const std::array<Note, 4> notes{{{0.0f, 1046.5f, 0.09f},
                                   {0.06f, 1318.5f, 0.09f},
                                   {0.12f, 1568.0f, 0.1f},
                                   {0.18f, 2093.0f, 0.3f}}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    float sum = 0.0f;
    for (const Note& note : notes) {
      const float u = t - note.start;
      const float envelope = Strike(u, 0.003f, note.tau);
      // A slight detune of the octave gives the bell its beat.
      sum += envelope * (std::sin(kTwoPi * note.hz * u) +
                         0.25f * std::sin(kTwoPi * 2.003f * note.hz * u) * std::exp(-u / 0.06f));
    }
    // The shimmer enters at 0.18 s, the start of the last note in the table, so the two times have
    // to move together.
    sum += 0.08f * air(noise.Next()) * Strike(t - 0.18f, 0.05f, 0.25f);
    s[i] = sum;
  }
  Synthesis::FinishOneShot(s, 0.55f, Frames(0.01f));
  return s;
}

// The mystery box opening: a hollow wooden knock of the lid, then a rising sparkle of reward.
Samples Box() {
  Samples s(static_cast<std::size_t>(Frames(1.0f)));
  Noise noise(0xB0Cu);
  Biquad wood = BandPass(420.0f, 3.0f);
  Biquad creak = BandPass(1200.0f, 6.0f);
  struct Sparkle {
    float start, hz, gain;
  };
  std::array<Sparkle, 10> sparkles{};
  for (std::size_t k = 0; k < sparkles.size(); ++k) {
    // The chance offset is smaller than the spacing, so the sparkles keep their order: starts lie
    // 50 ms apart and shift by at most 20 ms. Pitch works the same way, 2000 to 2120 Hz for the
    // first and 2250 to 2370 Hz for the second.
    const float start = 0.15f + 0.05f * static_cast<float>(k) + noise.Uniform(0.0f, 0.02f);
    // Each sparkle a little higher than the one before.
    sparkles[k] = {start, 2000.0f + 250.0f * static_cast<float>(k) + noise.Uniform(0.0f, 120.0f),
                   0.35f};
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    // One draw feeds both filters, so knock and creak are two colours of the same noise.
    const float n = noise.Next();
    const float knock = 1.8f * wood(n) * Strike(t, 0.001f, 0.04f) +
                        0.5f * std::sin(kTwoPi * 140.0f * t) * Strike(t, 0.002f, 0.06f);
    float sum = knock + 0.4f * creak(n) * Strike(t - 0.05f, 0.02f, 0.05f);
    for (const Sparkle& sparkle : sparkles) {
      const float u = t - sparkle.start;
      sum += sparkle.gain * std::sin(kTwoPi * sparkle.hz * u) * Strike(u, 0.001f, 0.06f);
    }
    s[i] = sum;
  }
  Synthesis::FinishOneShot(s, 0.6f, Frames(0.01f));
  return s;
}

// Periodic parts use whole numbers of cycles per loop so that they wrap exactly.
constexpr float kLoopSeconds = 1.0f;
// Noise has no period, so the loops render this much beyond their length for MakeLoop to join the
// ends with: 44100 + 2205 frames in, 44100 asked for.
constexpr float kOverlapSeconds = 0.05f;

// How a material sounds under the blade: the noise that is shaved, where its body and its scrape
// sit, and how much grit crackles over it (sparse clicks, for the core).
struct Timbre {
  // Seeds the shaving noise; the grit's seed is derived from it, so the two streams differ.
  unsigned seed;
  // Used in opposite ways: Turn takes it as a low-pass cutoff, Flat as a high-pass cutoff. Raising
  // it brightens a turning sound but thins a flat one.
  float bodyHz;
  float scrapeHz;
  // Higher values narrow the scrape's band and make it more tonal.
  float scrapeQ;
  // Level of the crackle; at 0 the grit is not even drawn.
  float grit;
};
// Wood a dry mid scrape, lacquer a higher, brighter one, the core low and gritty.
constexpr Timbre kTurnWood{0x7E57u, 1400.0f, 700.0f, 1.2f, 0.0f};
constexpr Timbre kTurnLacquer{0x7E58u, 5000.0f, 3200.0f, 1.4f, 0.0f};
constexpr Timbre kTurnCore{0x7E59u, 500.0f, 260.0f, 1.0f, 2.5f};
constexpr Timbre kFlatWood{0xF1A7u, 900.0f, 2400.0f, 2.0f, 0.0f};
constexpr Timbre kFlatLacquer{0xF1A8u, 2000.0f, 4200.0f, 2.0f, 0.0f};
constexpr Timbre kFlatCore{0xF1A9u, 150.0f, 600.0f, 1.5f, 2.5f};

// Sparse clicks: each sample starts one with a small chance; they ring out quickly.
class Grit {
 public:
  explicit Grit(unsigned seed) : noise_(seed) {}
  float Next() {
    // At 44100 samples a second this chance gives about 88 clicks a second. A new click replaces
    // what is left of the old one, with a random strength and sign.
    if (noise_.Uniform(0.0f, 1.0f) < 0.002f) {
      level_ = noise_.Uniform(0.5f, 1.0f) * (noise_.Next() < 0.0f ? -1.0f : 1.0f);
    }
    // A click falls below a hundredth of its strength after 44 samples, about a millisecond.
    level_ *= 0.9f;
    return level_;
  }

 private:
  Noise noise_;
  float level_ = 0.0f;
};

// The shaving noise and the grit swell together between 0.3 and 1.0 of full level, while the hum
// stays steady under them. The rates 8, 110, 220 and 330 Hz complete whole cycles in the
// one-second loop; a rate such as 8.5 Hz would jump at the seam.
Samples Turn(const Timbre& timbre) {
  const int length = Frames(kLoopSeconds);
  Samples stream(static_cast<std::size_t>(length + Frames(kOverlapSeconds)));
  Noise noise(timbre.seed);
  Grit grit(timbre.seed ^ 0x5A5Au);
  Biquad body = LowPass(timbre.bodyHz, 0.7f);
  Biquad shave = BandPass(timbre.scrapeHz, timbre.scrapeQ);
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    // Eight turns a second: the cut swells once per turn, and the spindle hums under it.
    const float turn = 0.65f + 0.35f * std::sin(kTwoPi * 8.0f * t);
    const float hum = std::sin(kTwoPi * 110.0f * t) + 0.4f * std::sin(kTwoPi * 220.0f * t) +
                      0.15f * std::sin(kTwoPi * 330.0f * t);
    const float n = noise.Next();
    stream[i] = turn * (0.8f * body(n) + 1.2f * shave(n)) + 0.18f * hum;
    if (timbre.grit > 0.0f) {
      stream[i] += timbre.grit * turn * grit.Next();
    }
  }
  return Synthesis::MakeLoop(stream, length, 0.5f);
}

// The flat face: a slower, rasping stroke of the same materials.
Samples Flat(const Timbre& timbre) {
  const int length = Frames(kLoopSeconds);
  Samples stream(static_cast<std::size_t>(length + Frames(kOverlapSeconds)));
  Noise noise(timbre.seed);
  Grit grit(timbre.seed ^ 0x5A5Au);
  // Together with the low-pass below this keeps a band from bodyHz up to 5000 Hz, so bodyHz has to
  // stay well under that.
  Biquad high = HighPass(timbre.bodyHz, 0.7f);
  Biquad low = LowPass(5000.0f, 0.7f);
  Biquad rasp = BandPass(timbre.scrapeHz, timbre.scrapeQ);
  Biquad roughness = LowPass(40.0f, 0.7f);
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    // Six strokes a second, roughened by slow random flutter.
    const float stroke = 0.6f + 0.4f * std::sin(kTwoPi * 6.0f * t);
    // The 40 Hz low-pass leaves little of the noise, hence the factor 6. The flutter takes its own
    // draw, separate from the one that is shaved on the next line.
    const float flutter = 1.0f + 6.0f * roughness(noise.Next());
    const float n = low(high(noise.Next()));
    stream[i] = stroke * flutter * (0.6f * n + 1.4f * rasp(n));
    if (timbre.grit > 0.0f) {
      stream[i] += timbre.grit * stroke * grit.Next();
    }
  }
  return Synthesis::MakeLoop(stream, length, 0.45f);
}

// The table stores plain functions without arguments, so each timbre needs a small wrapper like
// this one.
Samples TurnWood() {
  return Turn(kTurnWood);
}
Samples TurnLacquer() {
  return Turn(kTurnLacquer);
}
Samples TurnCore() {
  return Turn(kTurnCore);
}
Samples FlatWood() {
  return Flat(kFlatWood);
}
Samples FlatLacquer() {
  return Flat(kFlatLacquer);
}
Samples FlatCore() {
  return Flat(kFlatCore);
}

struct Recipe {
  std::string_view name;
  Samples (*make)();
  bool loops;
};

// The single list of sounds: Get, Names and Loops all read it, and Names reports its order. A new
// sound needs its row here and the array size raised.
constexpr std::array<Recipe, 12> kRecipes{{{"click", Click, false},
                                           {"money", Money, false},
                                           {"break", Break, false},
                                           {"confetti", Confetti, false},
                                           {"star", Star, false},
                                           {"box", Box, false},
                                           {"turn", TurnWood, true},
                                           {"turnLacquer", TurnLacquer, true},
                                           {"turnCore", TurnCore, true},
                                           {"flat", FlatWood, true},
                                           {"flatLacquer", FlatLacquer, true},
                                           {"flatCore", FlatCore, true}}};

// Built at compile time from the table, so the names cannot drift from it and the span that Names
// returns stays valid for the whole run.
constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
  std::array<std::string_view, kRecipes.size()> names{};
  for (std::size_t i = 0; i < kRecipes.size(); ++i) {
    names[i] = kRecipes[i].name;
  }
  return names;
}();

// Matches the exact, case-sensitive name. The pointer leads into the constant table, so it never
// goes stale; null means no such sound.
const Recipe* FindRecipe(std::string_view name) {
  const auto found = std::find_if(kRecipes.begin(), kRecipes.end(),
                                  [&](const Recipe& r) { return r.name == name; });
  return found == kRecipes.end() ? nullptr : &*found;
}

}  // namespace

std::shared_ptr<engine::AudioClip> EffectClips::Get(std::string_view name) {
  // Holds the clips until the program ends. The transparent comparison lets a string_view be
  // looked up without building a string first.
  static std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> made;
  if (const auto found = made.find(name); found != made.end()) {
    return found->second;
  }
  const Recipe* recipe = FindRecipe(name);
  if (recipe == nullptr) {
    engine::Log::Error("EffectClips::Get: no sound is called '{}'", name);
    return nullptr;
  }
  // The whole clip is synthesised inside this call, so the first request for a name bears the
  // cost. Unknown names never get here and are not remembered, so asking again logs again.
  auto clip = engine::AudioClip::Create(std::string(name), recipe->make(), kSampleRate);
  made.emplace(std::string(name), clip);
  return clip;
}

std::span<const std::string_view> EffectClips::Names() {
  return kNames;
}

// An unknown name gives false without a log entry, unlike Get.
bool EffectClips::Loops(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  return recipe != nullptr && recipe->loops;
}
