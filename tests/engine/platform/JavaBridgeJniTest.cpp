/*
 * Drives JavaBridge through its JNI backend against a real Java VM, with a test plugin class on
 * the Java side. Each test selects a fresh backend and looks the plugin up through it; calls then
 * convert arguments to Java and results back, and Java exceptions surface as JavaBridge::Error.
 * Messages travel the other way, from a native method bound on the plugin to a scene object when
 * the next frame begins. After each test the VM's output is searched for warnings about JNI
 * misuse.
 */
#include "engine/platform/JavaBridgeJni.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/platform/JavaBridgeTestReceiver.h"
#include "engine/platform/JavaBridgeTestVm.h"

namespace engine {
namespace {

constexpr const char* kPlugin = "com.pencils.bridge.JavaBridgeTestPlugin";

class JniBridge : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto backend = std::make_unique<JavaBridgeJni>(testing::TestJavaVm());
    // Has to come before Select, which takes the backend over and leaves this pointer null.
    backend->BindMessagePoster(kPlugin, "post");
    JavaBridge::Select(std::move(backend));
    // Looked up only once the JNI backend is selected, since the selected backend answers
    // FindClass.
    plugin = JavaBridge::FindClass(kPlugin);
  }
  void TearDown() override {
    // The VM's JNI checks only warn: any warning is a misuse of JNI by the backend.
    EXPECT_EQ(testing::TakeJavaVmOutput().find("WARNING"), std::string::npos)
        << "the Java VM's JNI checks complained (see above)";
    // The handle is let go before the backend that produced it is deselected.
    plugin = {};
    JavaBridge::Select(nullptr);
    EngineTest::TearDown();
  }

  // Turns a bridge error into its text, so tests can compare messages. A call that does not throw
  // gives "no error", which shows up as a readable mismatch; other exception types pass through.
  std::string ErrorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const JavaBridge::Error& error) {
      return error.what();
    }
    return "no error";
  }

  JavaBridge::Class plugin;
};

TEST_F(JniBridge, EveryArgumentFormArrivesInJava) {
  // The value -5000000000 is below the 32-bit minimum of -2147483648, so it arrives intact only if
  // it crosses as a Java long.
  EXPECT_EQ(plugin.CallStatic<std::optional<std::string>>("describe", "text", 7,
                                                          std::int64_t{-5000000000}, true, 1.5f),
            "text|7|-5000000000|true|1.5");
  EXPECT_FALSE(plugin.CallStatic<bool>("negate", true));
  EXPECT_TRUE(plugin.CallStatic<bool>("negate", false));
}

TEST_F(JniBridge, EveryResultFormComesBack) {
  plugin.CallStatic("remember", "kept");
  EXPECT_EQ(plugin.CallStatic<std::optional<std::string>>("recall"), "kept");
  EXPECT_EQ(plugin.CallStatic<std::optional<std::string>>("nothing"), std::nullopt);
  // The empty text between the two commas must survive as an element of its own.
  EXPECT_EQ(plugin.CallStatic<std::optional<std::vector<std::string>>>("split", "a,,b"),
            (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(plugin.CallStatic<std::optional<std::vector<std::string>>>("noTexts"), std::nullopt);
  // A null element becomes an empty string, whereas a null array as a whole becomes nullopt.
  EXPECT_EQ(plugin.CallStatic<std::optional<std::vector<std::string>>>("withNull"),
            (std::vector<std::string>{"first", ""}));
}

TEST_F(JniBridge, TextSurvivesTheCrossingBothWays) {
  // The emoji is four bytes in UTF-8 but two char units in Java. A stray 0xFF byte returns as the
  // replacement character, EF BF BD. The entry with a NUL gives its length of 10, as the literal
  // would otherwise end after "nul".
  const struct {
    std::string sent;
    std::string back;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE4\xB8\xAD", "caf\xC3\xA9 \xE4\xB8\xAD"},
      {"beyond the basic plane \xF0\x9F\x98\x80", "beyond the basic plane \xF0\x9F\x98\x80"},
      {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      {std::string(100000, 'x'), std::string(100000, 'x')},
  };
  for (const auto& c : cases) {
    // Cut to 40 bytes so the 100000-character case does not flood a failure report.
    SCOPED_TRACE(c.sent.substr(0, 40));
    EXPECT_EQ(plugin.CallStatic<std::optional<std::string>>("echo", c.sent), c.back);
  }
}

TEST_F(JniBridge, AJavaExceptionReachesTheCallerAndLeavesTheBridgeUsable) {
  EXPECT_EQ(ErrorOf([&] { plugin.CallStatic("fail", "no fill"); }),
            std::string("static void ") + kPlugin +
                ".fail(String): threw java.lang.IllegalStateException: no fill");
  // JNI forbids most calls while an exception is pending, so this succeeds only if the backend
  // cleared it.
  EXPECT_TRUE(plugin.CallStatic<bool>("ready"));
}

TEST_F(JniBridge, AMissingClassOrMethodReachesTheCaller) {
  // A method is found by name, argument kinds and result kind together: negate takes and returns a
  // bool, so asking with an int, or for a String, finds nothing.
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"no class", [] { JavaBridge::FindClass("com.pencils.bridge.Missing"); },
       "no Java class com.pencils.bridge.Missing"},
      {"no name", [&] { plugin.CallStatic("missing"); }, "missing(): no such method"},
      {"other arguments", [&] { plugin.CallStatic<bool>("negate", 1); },
       "negate(int): no such method"},
      {"other result", [&] { plugin.CallStatic<std::optional<std::string>>("negate", true); },
       "static String com.pencils.bridge.JavaBridgeTestPlugin.negate(bool): no such method"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(ErrorOf(c.call).find(c.message), std::string::npos) << ErrorOf(c.call);
  }
  EXPECT_TRUE(plugin.CallStatic<bool>("ready"));
}

TEST_F(JniBridge, BindingAMissingNativeReachesTheCaller) {
  // A second backend on the same VM that is never selected, so the errors come from the binding
  // itself.
  JavaBridgeJni backend(testing::TestJavaVm());
  EXPECT_THROW(backend.BindMessagePoster(kPlugin, "absent"), JavaBridge::Error);
  EXPECT_THROW(backend.BindMessagePoster("com.pencils.bridge.Missing", "post"), JavaBridge::Error);
}

TEST_F(JniBridge, MessagesPostedFromJavaArriveAtTheNamedObjectBetweenFrames) {
  auto& receiver = Scene::current()
                       .CreateGameObject("UnityHelper")
                       .AddComponent<testing::JavaBridgeTestReceiver>();
  // Runs frame 1 first, so that both posts fall between frames and are heard in frame 2, the
  // number after "@".
  driver.Step(1);
  plugin.CallStatic("postNow", "UnityHelper", "Hear", "on the main thread");
  plugin.CallStatic("postFromThread", "UnityHelper", "Hear", "on a Java thread \xF0\x9F\x98\x80");
  EXPECT_TRUE(receiver.heard.empty());
  driver.Step(1);
  EXPECT_EQ(receiver.heard, (std::vector<std::string>{"on the main thread@2",
                                                      "on a Java thread \xF0\x9F\x98\x80@2"}));
}

}  // namespace
}  // namespace engine
