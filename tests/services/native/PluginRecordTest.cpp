/*
 * Feeds plugin text to PluginRecord and checks how its fields are split and read as numbers,
 * booleans or enumeration values. A record is built either from one string, which is split at
 * commas, or from a ready list, which is kept as it is. The readers take a field index and a name,
 * and give nullopt for text they can't read. Where the tests count log lines, a failed read writes
 * exactly one.
 */
#include "services/native/PluginRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

// Its value is 42 however many zeros lead it, so the length of the text alone must not count as
// overflow.
const std::string kLongDigits = std::string(100000, '0') + "42";

TEST(PluginRecord, SplitsAtEveryCommaUnlessGivenItsFields) {
  const struct {
    std::string text;
    std::vector<std::string_view> fields;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {",a,,b,", {"", "a", "", "b", ""}},
      {" a , b ", {" a ", " b "}},
  };
  for (const auto& c : cases) {
    const PluginRecord record("record", c.text);
    // These are views, so the record and its text have to live until the comparison, as they do
    // within one pass.
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < record.size(); ++i) {
      fields.push_back(record.Text(i));
    }
    EXPECT_EQ(fields, c.fields) << c.text;
  }
  // The comma in "0,99" survives here; given as a single string, the same text would split into
  // "0" and "99".
  const std::vector<std::string> given = {"0,99", ""};
  const PluginRecord array("array", given);
  ASSERT_EQ(array.size(), 2u);
  EXPECT_EQ(array.Text(0), "0,99");
}

TEST(PluginRecord, TooFewFieldsAreReportedWithTheLayout) {
  LogCapture log;
  const PluginRecord record("authentication record", "18,id");
  EXPECT_TRUE(record.Expect(2, "age,openId"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(record.Expect(3, "age,openId,type"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.levels()[0], engine::LogLevel::Error);
  EXPECT_EQ(log.lines()[0], "authentication record: 2 fields where 3 are needed (age,openId,type)");
}

TEST(PluginRecord, Int32IsADecimalWithOptionalSignAndSurroundingBlanks) {
  const struct {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"18", 18},
      {"0", 0},
      {"-0", 0},
      {"+7", 7},
      {" \t-5\r\n", -5},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {kLongDigits, 42},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"1 2", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"abc", std::nullopt},
      {"\xEF\xBC\x91", std::nullopt},  // a full-width 1
      {"\xFF"
       "1",
       std::nullopt},
      {std::string("1\0", 2), std::nullopt},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const std::vector<std::string> fields = {c.text};
    EXPECT_EQ(PluginRecord("record", fields).Int32(0, "count"), c.value) << c.text;
    EXPECT_EQ(log.lines().size(), c.value ? 0u : 1u) << c.text;
  }
}

// Only one separator is allowed and there is no digit grouping, so "1,234.56" is refused instead
// of being read as 1234.56. Digits on one side are enough, as in "5." and ".5". The 401-digit
// number is beyond the range of a double.
TEST(PluginRecord, DecimalTakesAPointOrACommaAsItsSeparator) {
  const struct {
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"0.99", 0.99},
      {"0,99", 0.99},
      {"12", 12.0},
      {" -1,5 ", -1.5},
      {"+2.25", 2.25},
      {"5.", 5.0},
      {".5", 0.5},
      {",5", 0.5},
      {"0000000000000000000001.10", 1.1},
      {"", std::nullopt},
      {".", std::nullopt},
      {",", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,2.3", std::nullopt},
      {"1,234.56", std::nullopt},
      {"1e5", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"$0.99", std::nullopt},
      {"0.99 \xE2\x82\xAC", std::nullopt},  // with the euro sign
      {"1" + std::string(400, '0'), std::nullopt},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // The text goes in as a ready list because "0,99" would otherwise split at its comma before
    // Decimal saw it.
    const std::vector<std::string> fields = {c.text};
    const std::optional<double> value = PluginRecord("record", fields).Decimal(0, "price");
    // This has to stop the test on a mismatch, since the comparison below dereferences both
    // optionals.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
    }
    EXPECT_EQ(log.lines().size(), c.value ? 0u : 1u) << c.text;
  }
}

TEST(PluginRecord, BooleanIsTrueOrFalseInAnyLetterCase) {
  const struct {
    std::string text;
    std::optional<bool> value;
  } cases[] = {
      {"true", true},        {"FALSE", false},        {" True\t", true},
      {"fAlSe", false},      {"", std::nullopt},      {"1", std::nullopt},
      {"yes", std::nullopt}, {"truee", std::nullopt}, {"t rue", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> fields = {c.text};
    EXPECT_EQ(PluginRecord("record", fields).Boolean(0, "flag"), c.value) << c.text;
  }
}

// Names must match in case, but a number need not have a name: 7 and -1 are kept. 4294967296 is
// 2^32, which doesn't fit in 32 bits and is refused instead of wrapping to 0.
TEST(PluginRecord, EnumerationIsAnExactNameOrANumber) {
  // A name's position is its value, so "Two" reads as 2.
  constexpr std::array<std::string_view, 3> kNames = {"Zero", "One", "Two"};
  const struct {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"Zero", 0},
      {"Two", 2},
      {" One\n", 1},
      {"1", 1},
      {" +2 ", 2},
      {"7", 7},  // names no value, kept as it came
      {"-1", -1},
      {"two", std::nullopt},
      {"TWO", std::nullopt},
      {"Two2", std::nullopt},
      {"T wo", std::nullopt},
      {"", std::nullopt},
      {"1.0", std::nullopt},
      {"4294967296", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> fields = {c.text};
    EXPECT_EQ(PluginRecord("record", fields).Enumeration(0, "type", kNames), c.value) << c.text;
  }
}

TEST(PluginRecord, AnUnreadableFieldIsQuotedPrintableAndShort) {
  LogCapture log;
  // The second field holds 2 bytes that are not valid UTF-8 and 200 nines, 202 bytes together. The
  // message counts fields from 1, shows each bad byte as U+FFFD and quotes 64 characters, which
  // leaves room for 62 nines.
  const std::string text = "x,\xFF\xFE" + std::string(200, '9');
  EXPECT_EQ(PluginRecord("redeem record", text).Int32(1, "reddemCount"), std::nullopt);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "redeem record: reddemCount (field 2) \"\xEF\xBF\xBD\xEF\xBF\xBD" +
                                std::string(62, '9') +
                                "\"... (202 bytes) is not a 32-bit decimal integer");
}

}  // namespace
