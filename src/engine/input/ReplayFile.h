#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/Replay.h"

namespace engine {

// The replay file's one reader and one writer. The file is outside input: a damaged, cut or
// foreign file is refused whole, with a sentence saying what is wrong, never half played.
//
// Byte layout, little-endian throughout:
//   0   8  magic "PNCLRPLY"
//   8   2  version, kVersion (a file of another version is refused by name)
//   10  2  zero
//   12  8  seed of the engine's random generator
//   20  8  wall clock at the first frame, signed microseconds since 1970-01-01 00:00 UTC
//   28  4  frame count F, at most kMaxFrames
//   32  4  event count E, at most kMaxEvents
//   36     F frames of 10 bytes: f64 real seconds (finite, 0 … kMaxFrameSeconds), u16 events
//          of the frame (their sum is E)
//   ..     E events of 24 bytes: u8 type (InputEvent::Type), u8 key (Key, below Key::Count),
//          u16 zero, i32 id, f32 x, f32 y (finite pixels, |x|, |y| ≤ kMaxCoordinate),
//          i32 width, i32 height (0 … 65535)
//   ..  4  CRC-32 (the IEEE polynomial, as zlib computes it) of every byte before it
// The file is exactly that long.
class ReplayFile {
 public:
  static constexpr std::uint16_t kVersion = 1;
  static constexpr std::uint32_t kMaxFrames = 1u << 24;  // over three days at 60 frames a second
  static constexpr std::uint32_t kMaxEvents = 1u << 24;
  static constexpr double kMaxFrameSeconds = 3600.0;
  static constexpr float kMaxCoordinate = 1.0e6f;

  static std::vector<std::uint8_t> Encode(const Replay& replay);
  // Nothing when the bytes are not a whole, sound replay of this version; `problem` then says why.
  static std::optional<Replay> Decode(std::span<const std::uint8_t> bytes, std::string& problem);

  // Atomic, through Files::WriteAllBytes.
  static bool Save(const std::filesystem::path& path, const Replay& replay);
  static std::optional<Replay> Load(const std::filesystem::path& path, std::string& problem);
};

}  // namespace engine
