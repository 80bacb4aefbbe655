#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian byte layouts of the stored entries, independent of the host's byte order.
template <std::size_t N>
std::array<std::uint8_t, N> ToLittleEndian(std::uint64_t value) {
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) {
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return bytes;
}

// Reads the first `count` bytes (at most 8, and no more than `bytes` holds).
inline std::uint64_t FromLittleEndian(std::span<const std::uint8_t> bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    value |= std::uint64_t{bytes[i]} << (8 * i);
  }
  return value;
}
