/*
 * Checks the digest three ways: against known pairs of message and digest, against itself when the
 * same message arrives in pieces, and on one object used for two messages in a row. Bytes turns
 * text into the span that Compute and Update take, and Hex turns a digest into text that can be
 * compared with the table.
 */
#include "engine/core/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using engine::Md5;

// The span borrows the characters, so the text must outlive it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Hex(const Md5::Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    // High half first: the byte 0xd4 becomes "d4".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

struct Vector {
  std::string_view message;
  std::string_view digest;
};

// The test suite of RFC 1321, appendix A.5.
constexpr Vector kRfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace

TEST(Md5, MatchesTheReferenceSuite) {
  for (const auto& [message, digest] : kRfcVectors) {
    EXPECT_EQ(Hex(Md5::Compute(Bytes(message))), digest) << '"' << message << '"';
  }
}

TEST(Md5, PiecewiseUpdatesGiveTheSameDigestAcrossBlockBoundaries) {
  // 55, 56 and 64 bytes are where the padding needs one or two extra blocks.
  for (const std::size_t length : {55u, 56u, 63u, 64u, 65u, 127u, 200u}) {
    const std::string message(length, 'x');
    const auto whole = Md5::Compute(Bytes(message));
    for (const std::size_t piece : {1u, 7u, 63u}) {
      Md5 md5;
      for (std::size_t at = 0; at < length; at += piece) {
        // substr shortens the last piece: 55 bytes in pieces of 7 end with 6 bytes from offset 49.
        md5.Update(Bytes(std::string_view(message).substr(at, piece)));
      }
      EXPECT_EQ(md5.Final(), whole) << length << " bytes in pieces of " << piece;
    }
  }
}

TEST(Md5, FinalStartsAFreshMessage) {
  Md5 md5;
  md5.Update(Bytes("abc"));
  // The digest is dropped; the call matters because it must clear the state, or the next digest
  // would be that of "abca".
  md5.Final();
  md5.Update(Bytes("a"));
  EXPECT_EQ(Hex(md5.Final()), "0cc175b9c0f1b6a831c399e269772661");
}
