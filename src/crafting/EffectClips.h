#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace engine {
class AudioClip;
}

// The sounds the effects play, synthesised from the engine's blocks on first request and shared
// afterwards:
//   "click"    short soft tick                "money" bright two-note coin chime
//   "break"    wood snap                      "confetti" pop followed by sparkles
//   "star"     rising bell arpeggio           "box" lid knock and a rising sparkle
//   "turn"     lathe turning wood (loop)      "flat" flat-face planing scrape of wood (loop)
//   "turnLacquer", "flatLacquer"  the same through lacquer: higher and brighter (loops)
//   "turnCore", "flatCore"        the same through the core: low noise with a gritty crackle
// Every clip is mono at kSampleRate, peaks below full scale, starts and ends without a click, and
// the loops wrap seamlessly. Synthesis is deterministic: the same clip every run.
class EffectClips {
 public:
  static constexpr int kSampleRate = 44100;

  // Null, with a logged error, for a name not listed above.
  static std::shared_ptr<engine::AudioClip> Get(std::string_view name);
  static std::span<const std::string_view> Names();
  // Whether the named clip is made to be played with loop on.
  static bool Loops(std::string_view name);
};
