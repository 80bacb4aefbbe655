#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// MD5 message digest (RFC 1321). Used only to detect edited or copied stored entries, never as a
// security measure.
class Md5 {
 public:
  using Digest = std::array<std::uint8_t, 16>;

  Md5();

  void Update(std::span<const std::uint8_t> bytes);
  // Pads the message and returns its digest; the object is then reset for a new message.
  Digest Final();

  static Digest Compute(std::span<const std::uint8_t> bytes);

 private:
  void Reset();
  void Transform(const std::uint8_t* block);

  std::array<std::uint32_t, 4> state_{};
  std::array<std::uint8_t, 64> buffer_{};
  std::uint64_t length_ = 0;  // message length in bytes so far
};

}  // namespace engine
