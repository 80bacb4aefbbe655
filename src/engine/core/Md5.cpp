/*
 * Computes a 16-byte digest over input that may arrive in pieces of any size. Update gathers bytes
 * into 64-byte blocks and passes each full one to Transform, which folds it into the four state
 * words. Final pads through Update too, so the closing blocks take the same path, then reads the
 * digest out of the state. The byte count doubles as the fill level of the buffer, modulo 64.
 */
#include "engine/core/Md5.h"

#include <algorithm>

namespace engine {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
constexpr std::array<std::uint32_t, 64> kShift = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

constexpr std::array<std::uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::uint32_t RotateLeft(std::uint32_t x, std::uint32_t n) {
  // n must stay within 1 to 31, since a shift by 32 is undefined; kShift holds 4 to 23.
  return (x << n) | (x >> (32 - n));
}

}  // namespace

Md5::Md5() {
  Reset();
}

void Md5::Reset() {
  state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  length_ = 0;
}

void Md5::Update(std::span<const std::uint8_t> bytes) {
  std::size_t used = static_cast<std::size_t>(length_ % 64);
  length_ += bytes.size();
  std::size_t offset = 0;
  if (used > 0) {
    const std::size_t take = std::min(bytes.size(), 64 - used);
    std::copy_n(bytes.data(), take, buffer_.data() + used);
    offset = take;
    used += take;
    // Input ran out before the block filled; its bytes wait in buffer_ for the next call.
    if (used < 64) {
      return;
    }
    Transform(buffer_.data());
  }
  for (; bytes.size() - offset >= 64; offset += 64) {
    Transform(bytes.data() + offset);
  }
  // Keeps the tail of under 64 bytes. With 60 bytes buffered and 10 arriving, 4 complete the block
  // and 6 land here, matching the new length 70 % 64.
  std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end(), buffer_.begin());
}

Md5::Digest Md5::Final() {
  // Taken before padding, because the Update calls below add to length_.
  const std::uint64_t bitLength = length_ * 8;
  // A single 1 bit, zeros up to 56 bytes modulo 64, then the bit length little-endian.
  static constexpr std::array<std::uint8_t, 64> kPadding = {0x80};
  const std::size_t used = static_cast<std::size_t>(length_ % 64);
  // Leaves 8 bytes free in the last block: 55 used bytes take 1 byte of padding, while 56 take 64
  // and spill into another block.
  const std::size_t padLength = used < 56 ? 56 - used : 120 - used;
  Update(std::span(kPadding.data(), padLength));
  std::array<std::uint8_t, 8> lengthBytes{};
  for (std::size_t i = 0; i < 8; ++i) {
    lengthBytes[i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
  }
  Update(lengthBytes);

  Digest digest{};
  for (std::size_t i = 0; i < 16; ++i) {
    digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (8 * (i % 4)));
  }
  Reset();
  return digest;
}

Md5::Digest Md5::Compute(std::span<const std::uint8_t> bytes) {
  Md5 md5;
  md5.Update(bytes);
  return md5.Final();
}

void Md5::Transform(const std::uint8_t* block) {
  std::array<std::uint32_t, 16> m{};
  for (std::size_t i = 0; i < 16; ++i) {
    // Assembled by shifts, so the result does not depend on the host's byte order.
    m[i] = static_cast<std::uint32_t>(block[4 * i]) |
           (static_cast<std::uint32_t>(block[4 * i + 1]) << 8) |
           (static_cast<std::uint32_t>(block[4 * i + 2]) << 16) |
           (static_cast<std::uint32_t>(block[4 * i + 3]) << 24);
  }
  std::uint32_t a = state_[0];
  std::uint32_t b = state_[1];
  std::uint32_t c = state_[2];
  std::uint32_t d = state_[3];
  for (std::uint32_t i = 0; i < 64; ++i) {
    std::uint32_t f = 0;
    std::uint32_t g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // The odd multipliers here and below make each group of 16 steps read every word once; i =
      // 16 reads word 1, i = 17 word 6.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // Must be computed before the words shift along, as it needs the old a; sums wrap modulo 2^32.
    const std::uint32_t rotated = RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

}  // namespace engine
