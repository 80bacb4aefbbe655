/*
 * Pins down the logger's output: the tag put before a text, the level each write gets, and the
 * switch that silences it all. The fixture makes one scene object to pass as context and a table
 * of the three text-writing functions, so the same checks run over each of them. Exceptions are
 * checked apart from the table because they are logged without the tag. Output is read back
 * through a LogCapture, which has to exist before the writes it is meant to see.
 */
#include "services/native/TavroLogger.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "services/ServicesFixture.h"

namespace services::testing {
namespace {

struct LevelCase {
  const char* name;
  std::function<void(std::string_view, const engine::Object*)> write;
  engine::LogLevel level;
};

class TavroLoggerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    context = &engine::Scene::current().CreateGameObject("Context");
  }

  const engine::GameObject* context = nullptr;
  const std::vector<LevelCase> levels = {
      {"Log", &TavroLogger::Log, engine::LogLevel::Info},
      {"LogWarning", &TavroLogger::LogWarning, engine::LogLevel::Warning},
      {"LogError", &TavroLogger::LogError, engine::LogLevel::Error},
  };
};

TEST_F(TavroLoggerTest, TheTagEndsWithAFullWidthColon) {
  std::string expected = "Tavro Logger ";
  // Going through the encoder yields the bytes EF BC 9A, so the expected tag does not depend on
  // how this source file is encoded.
  engine::Utf8::Append(expected, U'\uFF1A');
  EXPECT_EQ(TavroLogger::TAG, expected);
}

TEST_F(TavroLoggerTest, EveryLevelWritesTheTagAndTextWithOrWithoutContext) {
  TavroLogger::SetDebug(true);
  for (const LevelCase& c : levels) {
    LogCapture log;
    c.write("ready", nullptr);
    c.write("with context", context);
    ASSERT_EQ(log.lines().size(), 2u) << c.name;
    EXPECT_EQ(log.lines()[0], std::string(TavroLogger::TAG) + "ready") << c.name;
    EXPECT_EQ(log.lines()[1], std::string(TavroLogger::TAG) + "with context") << c.name;
    EXPECT_EQ(log.levels()[0], c.level) << c.name;
    EXPECT_EQ(log.levels()[1], c.level) << c.name;
  }
  // An exception is logged as its bare message, with no tag, and has a level of its own rather
  // than sharing the one for errors.
  LogCapture log;
  TavroLogger::LogException(std::runtime_error("broken record"));
  TavroLogger::LogException(std::runtime_error("again"), context);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "broken record");
  EXPECT_EQ(log.levels()[0], engine::LogLevel::Exception);
  EXPECT_EQ(log.lines()[1], "again");
}

TEST_F(TavroLoggerTest, NothingIsWrittenWhileTheDebugSwitchIsOff) {
  // Nothing here turns the switch off, so a SetDebug(true) made in another test must not carry
  // over into this one.
  ASSERT_FALSE(TavroLogger::GetDebug());
  LogCapture log;
  for (const LevelCase& c : levels) {
    c.write("quiet", nullptr);
    c.write("quiet", context);
  }
  TavroLogger::LogException(std::runtime_error("quiet"));
  TavroLogger::LogException(std::runtime_error("quiet"), context);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace services::testing
