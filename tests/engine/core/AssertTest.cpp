/*
 * Checks what ENGINE_ASSERT reports, and to whom, when its condition is false. Two tests put a
 * FailureLog in place of the current handler, one that returns and one that throws, and read the
 * recorded failures back. The death test installs no handler and so meets the default one.
 */
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Collects failures while it lives; a handler that throws lets a check leave the function it
// guards, so the test can go on past it.
class FailureLog {
 public:
  // The handler keeps a pointer to this object, which is why copying is deleted. The failures
  // vector is declared before previous_ and so already exists when the handler is installed.
  explicit FailureLog(bool throws = false)
      : previous_(Assert::SetHandler([this, throws](const Assert::Failure& failure) {
          failures.push_back(failure);
          if (throws) {
            throw std::logic_error(failure.message);
          }
        })) {}
  ~FailureLog() { Assert::SetHandler(std::move(previous_)); }
  FailureLog(const FailureLog&) = delete;
  FailureLog& operator=(const FailureLog&) = delete;

  std::vector<Assert::Failure> failures;

 private:
  Assert::Handler previous_;
};

TEST(Assert, OnlyAFailedCheckReachesTheHandlerWithItsReasonAndPlace) {
  FailureLog log;
  const int count = -1;
  ENGINE_ASSERT(count < 0, "Test: never reported");
  // Has to stay on the line directly above the failing check, as the expected line number is
  // counted from here.
  const int line = __LINE__ + 1;
  ENGINE_ASSERT(count >= 0, "Test: count must not be negative");
  ASSERT_EQ(log.failures.size(), 1u);
  EXPECT_STREQ(log.failures[0].condition, "count >= 0");
  EXPECT_STREQ(log.failures[0].message, "Test: count must not be negative");
  EXPECT_NE(std::string(log.failures[0].file).find("AssertTest.cpp"), std::string::npos);
  EXPECT_EQ(log.failures[0].line, line);
}

TEST(Assert, AnEngineCheckFiresBeforeTheBadCallDoesHarm) {
  Texture texture(2, 1);
  const std::vector<std::uint8_t> tooShort(3, 255);
  FailureLog log(true);
  EXPECT_THROW(texture.SetPixels(tooShort), std::logic_error);
  ASSERT_EQ(log.failures.size(), 1u);
  EXPECT_STREQ(log.failures[0].message, "Texture::SetPixels: size differs from the texture's");
  // The source bytes are 255, so a first byte still at 0 shows that the check threw before
  // anything was copied there.
  EXPECT_EQ(texture.pixels()[0], 0);
}

TEST(AssertDeathTest, TheDefaultHandlerLogsTheReasonAndAborts) {
  // The statement runs in a child process, so the abort does not end the test run. The expected
  // text is a regular expression, hence the escaped brackets.
  EXPECT_DEATH(ENGINE_ASSERT(1 > 2, "Test: one is not more than two"),
               "assertion failed: Test: one is not more than two \\(1 > 2\\)");
}

}  // namespace
}  // namespace engine
