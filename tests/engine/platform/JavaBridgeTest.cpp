/*
 * Tests JavaBridge without a Java VM, using plugins registered as tables of C++ functions.
 * FindClass turns a name into a handle, and CallStatic packs its arguments into Values, runs the
 * method and converts the result to the requested type, with failures thrown as JavaBridge::Error.
 * Further tests cover what a handle keeps when its registration or the selected backend changes.
 * The last group posts messages from the main thread, another thread and a frame's own Update, and
 * checks in which frame they arrive.
 */
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/platform/JavaBridgeBackend.h"
#include "engine/platform/JavaBridgeInProcess.h"
#include "engine/platform/JavaBridgeTestReceiver.h"

namespace engine {
namespace {

using Value = JavaBridge::Value;
using Args = std::span<const Value>;

constexpr const char* kPlugin = "com.example.bridge.Plugin";

// The argument kinds in order, as Java spells them.
Value Kinds(Args args) {
  // With no arguments this stays empty, so "Kinds" returns an empty String and not null.
  std::string kinds;
  for (const Value& arg : args) {
    kinds.append(kinds.empty() ? "" : ",").append(JavaBridge::TypeName(arg));
  }
  return kinds;
}

class InProcessBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table covers each kind of outcome: a value, an array, null and a thrown error.
    // "Remember" captures the fixture to show that its argument arrived.
    JavaBridge::inProcess().Register(
        kPlugin, {{"Kinds", Kinds},
                  {"Remember",
                   [this](Args args) {
                     remembered = std::get<std::string>(args[0]);
                     return Value();
                   }},
                  {"Ready", [](Args) { return Value(true); }},
                  {"Nothing", [](Args) { return Value(); }},
                  {"Prices",
                   [](Args) {
                     return Value(std::vector<std::string>{"a", "b"});
                   }},
                  {"Count", [](Args) { return Value(std::int32_t{3}); }},
                  {"Refuse", [](Args) -> Value { throw JavaBridge::Error("not signed in"); }}});
  }
  // The registry outlasts the fixture, so the entry that captured it must be removed here.
  void TearDown() override { JavaBridge::inProcess().Unregister(kPlugin); }

  std::string remembered;
};

TEST_F(InProcessBridge, ArgumentsKeepTheirJavaKinds) {
  const JavaBridge::Class plugin = JavaBridge::FindClass(kPlugin);
  const std::string owned = "b";
  const std::string_view view = "c";
  // The literal, the std::string and the string_view all become String. The 1 stays an int while
  // std::int64_t makes a long, and true must not slip into int.
  EXPECT_EQ(plugin.CallStatic<std::optional<std::string>>("Kinds", "a", owned, view, 1,
                                                          std::int64_t{2}, 1.5f, true),
            "String,String,String,int,long,float,bool");
  EXPECT_EQ(plugin.CallStatic<std::optional<std::string>>("Kinds"), "");
}

TEST_F(InProcessBridge, EveryResultFormReachesTheCaller) {
  const JavaBridge::Class plugin = JavaBridge::FindClass(kPlugin);
  plugin.CallStatic("Remember", "kept");
  EXPECT_EQ(remembered, "kept");
  EXPECT_TRUE(plugin.CallStatic<bool>("Ready"));
  // The empty Value that "Nothing" returns reads as nullopt here and for the array form below.
  EXPECT_EQ(plugin.CallStatic<std::optional<std::string>>("Nothing"), std::nullopt);
  EXPECT_EQ(plugin.CallStatic<std::optional<std::vector<std::string>>>("Prices"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(plugin.CallStatic<std::optional<std::vector<std::string>>>("Nothing"), std::nullopt);
}

TEST_F(InProcessBridge, ClassesAreFoundByDottedOrSlashedName) {
  // Slashes are turned into dots, so a handle reports the dotted name whichever form was used.
  EXPECT_EQ(JavaBridge::FindClass("com/example/bridge/Plugin").name(), kPlugin);
  EXPECT_FALSE(JavaBridge::Class());
}

TEST_F(InProcessBridge, FailuresReachTheCallerNamingTheCall) {
  const JavaBridge::Class plugin = JavaBridge::FindClass(kPlugin);
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // Each message names the call as "static result class.method(argument kinds)" and then the
  // reason. "Count" does exist and runs, but its int 3 is not converted to the requested bool.
  // Null is an error for a plain bool, though an optional result would take it as nullopt.
  const Case cases[] = {
      {"unknown class", [] { JavaBridge::FindClass("com.example.Missing"); },
       "no Java class com.example.Missing"},
      {"unknown method", [&] { plugin.CallStatic("Missing", 1); },
       "static void com.example.bridge.Plugin.Missing(int): no such method"},
      {"method throws", [&] { plugin.CallStatic<bool>("Refuse", "id"); },
       "static bool com.example.bridge.Plugin.Refuse(String): not signed in"},
      {"other result", [&] { plugin.CallStatic<bool>("Count"); },
       "static bool com.example.bridge.Plugin.Count(): returned int"},
      {"void where a value is due", [&] { plugin.CallStatic<bool>("Nothing"); },
       "static bool com.example.bridge.Plugin.Nothing(): returned null"},
      {"array argument",
       [&] {
         // Built by hand and passed to Call. "Kinds" itself would accept an array, so the refusal
         // comes from the bridge.
         const Value args[] = {Value(std::vector<std::string>{})};
         plugin.Call("Kinds", JavaBridge::Result::String, args);
       },
       "Kinds(String[]): arguments are bool, int, long, float or String"},
      {"handle of no class", [] { JavaBridge::Class().CallStatic("Ready"); }, "names no class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      // Reached only when the call did not throw; it records a failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "no error";
    } catch (const JavaBridge::Error& error) {
      // Compared as a substring, since some entries give only the telling part of the message.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST_F(InProcessBridge, AHandleKeepsTheMethodsItWasFoundWith) {
  const JavaBridge::Class plugin = JavaBridge::FindClass(kPlugin);
  // Registering under a name already taken replaces the whole table for later lookups. The old
  // handle still answers true, the new one false.
  JavaBridge::inProcess().Register(kPlugin, {{"Ready", [](Args) { return Value(false); }}});
  EXPECT_TRUE(plugin.CallStatic<bool>("Ready"));
  EXPECT_FALSE(JavaBridge::FindClass(kPlugin).CallStatic<bool>("Ready"));
  // TearDown unregisters the same name again, so removing an absent class has to be harmless.
  JavaBridge::inProcess().Unregister(kPlugin);
  EXPECT_TRUE(plugin.CallStatic<bool>("Ready"));
  EXPECT_THROW(JavaBridge::FindClass(kPlugin), JavaBridge::Error);
}

TEST_F(InProcessBridge, TheSelectedBackendAnswersUntilDeselected) {
  // Notes the name it is asked for and throws, which proves that the lookup came here without
  // having to build a class handle.
  class Elsewhere final : public JavaBridgeBackend {
   public:
    JavaBridge::Class FindClass(std::string_view name) override {
      names.emplace_back(name);
      throw JavaBridge::Error("elsewhere");
    }
    std::vector<std::string> names;
  };
  auto owned = std::make_unique<Elsewhere>();
  // Taken before ownership moves into the bridge; it must not be used once the backend is
  // deselected.
  Elsewhere& elsewhere = *owned;
  const JavaBridge::Class before = JavaBridge::FindClass(kPlugin);
  JavaBridge::Select(std::move(owned));
  EXPECT_THROW(JavaBridge::FindClass("com/example/bridge/Plugin"), JavaBridge::Error);
  // The lookup used slashes, yet the backend received dots: names are normalised before a backend
  // sees them.
  EXPECT_EQ(elsewhere.names, std::vector<std::string>{kPlugin});
  // Found before the switch, this handle still calls the in-process methods while the other
  // backend is selected.
  EXPECT_TRUE(before.CallStatic<bool>("Ready"));
  // Null means no selected backend, and the in-process registry answers again.
  JavaBridge::Select(nullptr);
  EXPECT_TRUE(JavaBridge::FindClass(kPlugin).CallStatic<bool>("Ready"));
}

class PostedMessages : public testing::EngineTest {};

TEST_F(PostedMessages, ArriveAtTheNamedObjectWhenTheNextFrameBegins) {
  auto& receiver = Scene::current()
                       .CreateGameObject("UnityHelper")
                       .AddComponent<testing::JavaBridgeTestReceiver>();
  // A second receiver under another name, so that the target name has something to choose between.
  Scene::current().CreateGameObject("Other").AddComponent<testing::JavaBridgeTestReceiver>();
  // Completes frame 1, which makes frame 2 the next one to begin after the posts.
  driver.Step(1);
  JavaBridge::PostMessage("UnityHelper", "Hear", "first");
  // Joined at once, so all 100 posts are queued after "first" and before the next frame.
  std::thread([] {
    for (int i = 0; i < 100; ++i) {
      JavaBridge::PostMessage("UnityHelper", "Hear", std::to_string(i));
    }
  }).join();
  EXPECT_TRUE(receiver.heard.empty());
  driver.Step(1);
  // Fatal on mismatch, as the checks below index up to element 100.
  ASSERT_EQ(receiver.heard.size(), 101u);
  EXPECT_EQ(receiver.heard.front(), "first@2");
  for (int i = 0; i < 100; ++i) {
    // Offset by one to skip "first": for i = 0, element 1 must be "0@2".
    EXPECT_EQ(receiver.heard[i + 1], std::to_string(i) + "@2");
  }
  // Another frame must add nothing, as each message is delivered once.
  driver.Step(1);
  EXPECT_EQ(receiver.heard.size(), 101u);
}

TEST_F(PostedMessages, PostedDuringAFrameWaitForTheNext) {
  auto& receiver = Scene::current()
                       .CreateGameObject("UnityHelper")
                       .AddComponent<testing::JavaBridgeTestReceiver>();
  // Posts from inside a frame, once per Update.
  class Poster : public Cloneable<Poster, Behaviour> {
   public:
    Poster() { AddFrameCalls(FrameCalls::Update); }

   protected:
    void Update() override { JavaBridge::PostMessage("UnityHelper", "Hear", "from update"); }
  };
  Scene::current().CreateGameObject("Poster").AddComponent<Poster>();
  // Frame 1's post is heard in frame 2. Frame 2 posts again, but that message waits for a third
  // frame, so only one entry is expected.
  driver.Step(2);
  EXPECT_EQ(receiver.heard, std::vector<std::string>{"from update@2"});
}

}  // namespace
}  // namespace engine
