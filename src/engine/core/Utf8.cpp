/*
 * Next is the one decoder here: Decode and Sanitize loop over it with an offset of their own, and
 * those loops end because each call moves the offset on by at least one byte. Sanitize passes each
 * result through Append and Encode, so bad input comes out as the bytes of the replacement
 * character. Nothing is kept between calls.
 */
#include "engine/core/Utf8.h"

namespace engine {

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

// The lead byte is read without a bounds check, so offset must be below text.size() on entry.
char32_t Utf8::Next(std::string_view text, std::size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset++]);
  if (lead < 0x80) {
    return lead;
  }
  std::size_t continuations = 0;
  char32_t codePoint = 0;
  // The allowed range of the second byte excludes overlong forms, surrogates and code points above
  // U+10FFFF; later continuation bytes are always 80..BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only begin overlong forms of ASCII, so they end in the replacement below, as
  // do stray continuation bytes and F5..FF.
  if (InRange(lead, 0xC2, 0xDF)) {
    continuations = 1;
    codePoint = lead & 0x1Fu;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    continuations = 2;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) {
      low = 0xA0;
    } else if (lead == 0xED) {
      high = 0x9F;
    }
  } else if (InRange(lead, 0xF0, 0xF4)) {
    continuations = 3;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) {
      low = 0x90;
    } else if (lead == 0xF4) {
      high = 0x8F;
    }
  } else {
    return kReplacement;
  }
  for (std::size_t k = 0; k < continuations; ++k) {
    if (offset >= text.size()) {
      return kReplacement;
    }
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (!InRange(byte, low, high)) {
      return kReplacement;  // the offending byte starts the next sequence
    }
    // Each byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
    ++offset;
    low = 0x80;
    high = 0xBF;
  }
  return codePoint;
}

std::u32string Utf8::Decode(std::string_view text) {
  std::u32string decoded;
  // A code point takes at least one byte, so the byte count is an upper bound and the loop does
  // not reallocate.
  decoded.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    decoded += Next(text, offset);
  }
  return decoded;
}

// The returned view points into buffer, so it is good only while the caller keeps that buffer
// alive and unchanged.
std::string_view Utf8::Encode(char32_t codePoint, std::array<char, 4>& buffer) {
  const auto byte = [](char32_t value) {
    return static_cast<char>(static_cast<unsigned char>(value));
  };
  if (codePoint < 0x80) {
    buffer[0] = byte(codePoint);
    return {buffer.data(), 1};
  }
  if (codePoint < 0x800) {
    buffer[0] = byte(0xC0 | (codePoint >> 6));
    buffer[1] = byte(0x80 | (codePoint & 0x3F));
    return {buffer.data(), 2};
  }
  if (codePoint < 0x10000) {
    buffer[0] = byte(0xE0 | (codePoint >> 12));
    buffer[1] = byte(0x80 | ((codePoint >> 6) & 0x3F));
    buffer[2] = byte(0x80 | (codePoint & 0x3F));
    return {buffer.data(), 3};
  }
  buffer[0] = byte(0xF0 | (codePoint >> 18));
  buffer[1] = byte(0x80 | ((codePoint >> 12) & 0x3F));
  buffer[2] = byte(0x80 | ((codePoint >> 6) & 0x3F));
  buffer[3] = byte(0x80 | (codePoint & 0x3F));
  return {buffer.data(), 4};
}

void Utf8::Append(std::string& text, char32_t codePoint) {
  std::array<char, 4> buffer;
  text += Encode(codePoint, buffer);
}

std::string Utf8::Sanitize(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string clean;
  // Only a first guess: a single bad byte turns into the three bytes of U+FFFD, so the result can
  // outgrow it.
  clean.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    Append(clean, Next(text, offset));
  }
  return clean;
}

}  // namespace engine
