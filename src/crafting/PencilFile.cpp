#include "crafting/PencilFile.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

static_assert(sizeof(glm::vec3) == 12, "vertices are copied as packed float triples");
static_assert(std::endian::native == std::endian::little,
              "the pencil file is read and written in the machine's byte order");

// Far beyond any pencil: parts are a few units long, and at 1e6 a float's step is 1/16 of a unit,
// coarser than any ring a lathe cuts, so no carving can put a vertex there. Yet far enough below
// the float range that the squares and sums the mesh code forms (normals, bounds, distances)
// cannot overflow to infinity, which they would from about 1.8e19 on.
constexpr float kVertexLimit = 1e6f;

// NaN fails every comparison, so it is out of range as well.
bool InRange(float value) {
  return std::fabs(value) <= kVertexLimit;
}

void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> PencilFile::Encode(std::span<const std::span<const glm::vec3>> parts,
                                             std::int32_t shape, std::int32_t score,
                                             std::int32_t badgeIndex) {
  std::size_t size = 12;
  for (const auto& part : parts) {
    size += part.size() * 12;
  }
  std::vector<std::uint8_t> out;
  out.reserve(size);
  for (const auto& part : parts) {
    for (const glm::vec3& v : part) {
      const float xyz[3] = {v.x, v.y, v.z};
      PutBytes(out, xyz, sizeof xyz);
    }
  }
  for (const std::int32_t value : {shape, score, badgeIndex}) {
    PutBytes(out, &value, sizeof value);
  }
  return out;
}

PencilFile PencilFile::Decode(std::span<const std::uint8_t> bytes, int partCount, int vertexCount) {
  PencilFile file;
  const std::size_t blockSize = vertexCount > 0 ? static_cast<std::size_t>(vertexCount) * 12 : 0;
  std::size_t offset = 0;
  for (int part = 0; part < partCount; ++part) {
    auto& block = file.blocks.emplace_back();
    if (bytes.size() - offset < blockSize) {
      offset = bytes.size();
      continue;
    }
    std::vector<glm::vec3> vertices(static_cast<std::size_t>(vertexCount));
    if (blockSize > 0) {
      std::memcpy(vertices.data(), bytes.data() + offset, blockSize);
    }
    offset += blockSize;
    bool sane = true;
    for (const glm::vec3& v : vertices) {
      sane = sane && InRange(v.x) && InRange(v.y) && InRange(v.z);
    }
    if (sane) {
      block = std::move(vertices);
    }
  }
  for (auto* value : {&file.shape, &file.score, &file.badgeIndex}) {
    if (bytes.size() - offset < 4) {
      break;
    }
    std::int32_t read = 0;
    std::memcpy(&read, bytes.data() + offset, 4);
    offset += 4;
    *value = read;
  }
  return file;
}

std::optional<int> PencilFile::OtherVerticesPerRing(std::size_t size, int partCount, int rings,
                                                    int perRing) {
  if (partCount <= 0 || rings <= 0 || size < 12) {
    return std::nullopt;
  }
  const std::size_t ringBytes =
      static_cast<std::size_t>(partCount) * static_cast<std::size_t>(rings) * sizeof(glm::vec3);
  const std::size_t blocks = size - 12;
  if (blocks % ringBytes != 0) {
    return std::nullopt;
  }
  const std::size_t found = blocks / ringBytes;
  // A ring has at least 4 vertices, and no part holds more than 65536 in all.
  if (found < 4 || found * static_cast<std::size_t>(rings) > 65536 ||
      found == static_cast<std::size_t>(perRing)) {
    return std::nullopt;
  }
  return static_cast<int>(found);
}
