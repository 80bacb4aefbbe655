/*
 * Pins Base64::Encode and Base64::Decode against known pairs, a round trip over the whole byte
 * range, and malformed texts. Decode reports a refusal through an empty optional, and IsValid has
 * to agree with it on the malformed ones.
 */
#include "game/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace

TEST(Base64, EncodesAndDecodesTheReferenceVectors) {
  // RFC 4648, section 10.
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
    // An empty optional never equals a vector, so "" has to decode to an empty vector and not to a
    // refusal.
    EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
  }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
  std::vector<std::uint8_t> all(256);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Counting down puts 255, 254, 253 first, which encode as "//79". The 256 bytes are 85 groups
    // of three and one left over, so padding is covered too.
    all[i] = static_cast<std::uint8_t>(255 - i);
  }
  const std::string text = Base64::Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64, RejectsEverythingButCanonicalStandardText) {
  // The last entry states its length, because a view made from the bare literal would stop at the
  // zero byte.
  const std::string_view invalid[] = {
      "Zg",         // unpadded
      "Zg=",        // short padding
      "Zm9v\n",     // line break
      "Zm9v Zm9v",  // blank
      " Zm9v",      // leading blank
      "Zm-v",       // URL-safe alphabet
      "Zm_v",
      "====",      // padding only
      "Z===",      // three padding characters
      "Zg==Zm9v",  // padding inside
      "Zm=v",      std::string_view("Zm9\0", 4),
  };
  for (const auto text : invalid) {
    EXPECT_FALSE(Base64::IsValid(text)) << text;
    EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
  }
}

// As six-bit values g is 100000 and h is 100001, and only the top two bits complete the byte. Both
// therefore give 01100110, the letter f.
TEST(Base64, IgnoresUnusedBitsOfTheLastCharacter) {
  // "Zh==" differs from "Zg==" only in bits that carry no data.
  EXPECT_EQ(Base64::Decode("Zh=="), Bytes("f"));
}
