/*
 * Checks how the logger turns a format string and its arguments into a line. The static_asserts
 * pin down, at compile time, which pairs of string and argument count agree; the tests then log
 * real lines and compare them with what a LogCapture collected. Each test makes its capture before
 * it logs.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/LogCapture.h"

namespace engine {
namespace {

enum Colour { Red, Green, Blue };
enum class Size : std::uint8_t { Small = 3 };

static_assert(detail::LogFieldsMatch("plain", 0));
static_assert(detail::LogFieldsMatch("{} and {:.2f} but {{not}}", 2));
// A repeated index adds no argument: the indices 0 and 1 need two, though there are three fields.
static_assert(detail::LogFieldsMatch("{1} {0} {1}", 2));
static_assert(detail::LogFieldsMatch("{:>{}}", 2));  // a nested width is one more field
static_assert(!detail::LogFieldsMatch("{:>{}}", 1));
static_assert(!detail::LogFieldsMatch("{} {}", 1));
static_assert(!detail::LogFieldsMatch("{}", 2));
static_assert(!detail::LogFieldsMatch("{0} {}", 2));
static_assert(!detail::LogFieldsMatch("{2}", 2));
static_assert(!detail::LogFieldsMatch("unclosed {", 1));
static_assert(!detail::LogFieldsMatch("stray }", 0));

TEST(Log, FormatsEveryKindOfArgumentAsStdFormatWould) {
  LogCapture capture;
  const std::string text = "text";
  const std::string_view view = "view";
  const std::size_t count = 42;
  Log::Info("{} {} {} {} {}", -7, count, std::int8_t{-3}, std::uint64_t{18446744073709551615u},
            true);
  Log::Info("{} {} {} {:.2f} {:>5}|", 0.1f, 0.1, 'c', 2.0 / 3.0, 12);
  Log::Info("{} {} {} {{}} {}", text, view, "literal", Green);
  Log::Info("{:#x} {}", 255, Size::Small);
  // Argument 2 is the width of the last field: "b" right-aligned in 3 columns gives "[  b]".
  Log::Info("{1}-{0} [{0:>{2}}]", "b", "a", 3);
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"-7 42 -3 18446744073709551615 true", "0.1 0.1 c 0.67    12|",
                                      "text view literal {} 1", "0xff 3", "a-b [  b]"}));
}

TEST(Log, PlainTextIsWrittenAsItIsAndASpecThatDoesNotFitSaysSo) {
  LogCapture capture;
  Log::Warning("braces {} stay when nothing is formatted");
  // The field count matches its one argument, so the bad spec comes to light only when the line is
  // formatted.
  Log::Error("{:d}", "not a number");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0], "braces {} stay when nothing is formatted");
  EXPECT_NE(capture.lines()[1].find("{:d}"), std::string::npos) << capture.lines()[1];
}

TEST(Log, SwitchedOffWritesNothing) {
  LogCapture capture;
  Log::SetEnabled(false);
  Log::Error("{} lost", 1);
  // The switch is static, so left off it would silence later tests in the same process.
  Log::SetEnabled(true);
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace engine
