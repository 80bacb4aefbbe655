// Reads arbitrary bytes as a saved pencil file of three parts.
// Input: one byte giving the parts' vertex count, then the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "crafting/PencilFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const int vertexCount = data[0];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const PencilFile file = PencilFile::Decode(bytes, 3, vertexCount);
  if (file.blocks.size() != 3) {
    std::abort();
  }
  // A file whose every block is whole and finite and that holds all three integers is written
  // back to the same bytes.
  bool whole = file.shape && file.score && file.badgeIndex;
  std::vector<std::span<const glm::vec3>> blocks;
  for (const auto& block : file.blocks) {
    whole = whole && block && block->size() == static_cast<std::size_t>(vertexCount);
    if (block) {
      blocks.emplace_back(*block);
    }
  }
  if (whole) {
    const auto again = PencilFile::Encode(blocks, *file.shape, *file.score, *file.badgeIndex);
    if (again.size() > bytes.size() || std::memcmp(again.data(), bytes.data(), again.size()) != 0) {
      std::abort();
    }
  }
  return 0;
}
