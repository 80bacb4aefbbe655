/*
 * Converts between bytes and Base64 text, three bytes to four characters, by packing each group
 * into the low 24 bits of an integer. Encode cuts that into 6-bit indexes into the alphabet;
 * Decode looks the characters up in a reverse table built at compile time, after IsValid has
 * accepted the whole text.
 */
#include "game/Base64.h"

#include <array>

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t kNotInAlphabet = -1;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}

constexpr std::array<std::int8_t, 256> kDecode = MakeDecodeTable();

std::int8_t Sextet(char c) {
  // The cast matters where char is signed: a byte above 127 would otherwise give a negative index.
  return kDecode[static_cast<unsigned char>(c)];
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The bytes 77, 97, 110 split into 19, 22, 5, 46, which gives "TWFu".
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left == 1) {
    // A lone byte fills one character and two bits of the next, the rest being zero: 77 gives
    // "TQ==".
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += "==";
  } else if (left == 2) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += '=';
  }
  return text;
}

bool Base64::IsValid(std::string_view text) {
  // Empty text passes, and decodes to no bytes.
  if (text.size() % 4 != 0) {
    return false;
  }
  const std::size_t size = text.size();
  std::size_t padding = 0;
  if (size >= 4 && text[size - 1] == '=') {
    padding = text[size - 2] == '=' ? 2 : 1;
  }
  // Only the trailing padding is left out of the check, so an "=" anywhere else fails as a
  // character outside the alphabet.
  for (std::size_t i = 0; i < size - padding; ++i) {
    if (Sextet(text[i]) == kNotInAlphabet) {
      return false;
    }
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  if (!IsValid(text)) {
    return std::nullopt;
  }
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') {
    padding = text[text.size() - 2] == '=' ? 2 : 1;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 - padding);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t characters = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // Shifts for padding too, so the bytes sit at the same bit positions in a short group as in
      // a full one.
      group <<= 6;
      if (k < characters) {
        group |= static_cast<std::uint32_t>(Sextet(text[i + k]));
      }
    }
    // The cast keeps the low 8 bits, dropping what belongs to the bytes before.
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (characters > 2) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    }
    if (characters > 3) {
      bytes.push_back(static_cast<std::uint8_t>(group));
    }
  }
  return bytes;
}
