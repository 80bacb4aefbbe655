/*
 * Checks the reading of an authentication record, written as age, account id and type separated by
 * commas. One table holds texts that must read without a log line, the other texts that must give
 * nullopt and a single error naming the field at fault.
 */
#include "services/social/Authenticating.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/LogCapture.h"

namespace {

const std::string kLongId(100000, 'i');

// The type may be a name or a number, so "3" equals AuthenticatedUnderage. Outer spaces are
// dropped around the age and type but kept in the id, which may also be empty.
TEST(Authenticating, ReadsAgeOpenIdAndTypeByNameOrNumber) {
  using enum AuthenticatedType;
  const struct {
    std::string text;
    Authenticating record;
  } cases[] = {
      {"18,player-1,AuthenticatedSucceed", {18, "player-1", AuthenticatedSucceed}},
      {"16,,3", {16, "", AuthenticatedUnderage}},
      {" 20 , spaced id ,AuthenticatedAgain", {20, " spaced id ", AuthenticatedAgain}},
      {"-1,x, AuthenticatedFailure ", {-1, "x", AuthenticatedFailure}},
      {"0,x,+2", {0, "x", AuthenticatedFailureNotNetworking}},
      {"30,x,AuthenticatedFailureNotNetworking,extra,,fields",
       {30, "x", AuthenticatedFailureNotNetworking}},
      // A number outside the named values is kept as it came.
      {"12,x,7", {12, "x", static_cast<AuthenticatedType>(7)}},
      {"12,x,-4", {12, "x", static_cast<AuthenticatedType>(-4)}},
      // The account id is taken byte for byte.
      {"17,\xFF\xFE\xE4\xBD\xA0,4", {17, "\xFF\xFE\xE4\xBD\xA0", AuthenticatedAgain}},
      {"17," + kLongId + ",0", {17, kLongId, AuthenticatedSucceed}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Authenticating::Read(c.text), c.record) << c.text;
    EXPECT_TRUE(log.lines().empty()) << c.text;
  }
}

// The age must fit in 32 bits, so 2147483648 fails by one. Type names need their exact case and
// full prefix.
TEST(Authenticating, AMissingOrUnreadableFieldReadsNothingAndIsReported) {
  const struct {
    std::string text;
    // A fragment to find in the log line. The invalid byte FF is expected there as U+FFFD, and the
    // 5000-digit age as a byte count.
    const char* reported;
  } cases[] = {
      {"", "1 field where 3 are needed"},
      {"18", "1 field where 3 are needed"},
      {"18,player-1", "2 fields where 3 are needed"},
      {",id,0", "age (field 1) \"\" is not"},
      {"abc,id,0", "age (field 1) \"abc\""},
      {"18.5,id,0", "age (field 1)"},
      {"2147483648,id,0", "age (field 1)"},
      {std::string(5000, '9') + ",id,0", "bytes) is not a 32-bit decimal integer"},
      {"\xFF,id,0", "age (field 1) \"\xEF\xBF\xBD\""},
      {"18,id,", "type (field 3) \"\" is not one of AuthenticatedSucceed"},
      {"18,id,authenticatedsucceed", "type (field 3)"},
      {"18,id,Succeed", "type (field 3)"},
      {"18,id,3.0", "type (field 3)"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Authenticating::Read(c.text), std::nullopt) << c.text;
    ASSERT_EQ(log.lines().size(), 1u) << c.text;
    EXPECT_EQ(log.levels()[0], engine::LogLevel::Error);
    EXPECT_TRUE(log.Logged("authentication record: ")) << log.lines()[0];
    EXPECT_TRUE(log.Logged(c.reported)) << log.lines()[0];
  }
}

}  // namespace
