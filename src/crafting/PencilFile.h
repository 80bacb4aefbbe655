#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

// The saved pencil file, the one reader and writer of its bytes. There is no header and no
// version; numbers are little-endian, floats IEEE 754 single precision:
//
//   for each part, in part order:   V × (x, y, z)   12·V bytes
//   shape                            int32           4 bytes
//   score                            int32           4 bytes
//   badgeIndex                       int32           4 bytes
//
// V is the vertex count every part of the pencil shares. Each trailing integer is present only
// when at least 4 bytes remain, so older files that end after the blocks or after one or two of
// the integers stay readable. Three parts of 10×10 vertices make 3·1200 + 12 = 3612 bytes.
struct PencilFile {
  // One entry per part; empty where the block was cut short or held a coordinate that is NaN or
  // beyond ±1e6 (no pencil reaches that far), which leaves that part as it was.
  std::vector<std::optional<std::vector<glm::vec3>>> blocks;
  std::optional<std::int32_t> shape;
  std::optional<std::int32_t> score;
  std::optional<std::int32_t> badgeIndex;

  static std::vector<std::uint8_t> Encode(std::span<const std::span<const glm::vec3>> parts,
                                          std::int32_t shape, std::int32_t score,
                                          std::int32_t badgeIndex);
  // Never fails: whatever the bytes hold, the result says what could be taken from them.
  static PencilFile Decode(std::span<const std::uint8_t> bytes, int partCount, int vertexCount);
  // The vertices per ring of a file that Write left whole (every block and all three integers)
  // for parts of `rings` rings when they had another number than `perRing` around each ring, as
  // files saved before a body was given more vertices per ring; none for any other length.
  static std::optional<int> OtherVerticesPerRing(std::size_t size, int partCount, int rings,
                                                 int perRing);
};
