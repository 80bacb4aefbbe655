/*
 * Checks when delayed calls and messages reach a component and what stops them. Caller registers
 * its methods by name and writes each call, with the frame number, through the global journal into
 * the log of the running fixture. The expected logs fix the order within a frame: messages, then
 * Update, then the delayed calls that are due, then LateUpdate. Frames last 0.02 s, so frame n
 * runs at game time n times 0.02.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/MessageQueue.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"

namespace engine::testing {
namespace {

// Points at the running test's log between SetUp and TearDown and is null otherwise. It is global
// so that Caller needs no constructor argument.
std::vector<std::string>* journal = nullptr;

// The frame number goes last, so a Ping on object a in frame 3 reads "a.Ping3".
void Note(const std::string& what) {
  journal->push_back(what + std::to_string(Time::frameCount()));
}

// Registers its methods in the constructor, so copies made by Instantiate have them too.
class Caller : public Cloneable<Caller, Behaviour> {
 public:
  Caller() {
    AddFrameCalls(FrameCalls::Update | FrameCalls::LateUpdate);
    RegisterMethod<Caller>("Ping", &Caller::Ping);
    RegisterMethod<Caller>("Pong", &Caller::Pong);
    RegisterMessage<Caller>("Hear", &Caller::Hear);
    RegisterMethod<Caller>("Fail", &Caller::Fail);
    RegisterMessage<Caller>("Shout", &Caller::Shout);
  }

  void Ping() { Note(name() + ".Ping"); }
  void Pong() { Note(name() + ".Pong"); }
  void Hear(const std::string& text) { Note(name() + ".Hear(" + text + ")"); }
  // Throws something that is no std::exception.
  void Fail() { throw 7; }
  void Shout(const std::string&) { throw 7; }

 protected:
  void Update() override { Note("U"); }
  void LateUpdate() override { Note("L"); }
};

class DelayedCalls : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal = &log;
  }
  void TearDown() override {
    // The loop is reset first, while journal still points at a live log.
    EngineTest::TearDown();
    journal = nullptr;
  }

  Caller& Make(const char* name) {
    return Scene::current().CreateGameObject(name).AddComponent<Caller>();
  }

  // The entries that are not per-frame calls.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const std::string& entry : log) {
      // Tells entries apart by their first letter alone, so an object in these tests must not have
      // a name that starts with a capital U or L.
      if (entry[0] != 'U' && entry[0] != 'L') {
        out.push_back(entry);
      }
    }
    return out;
  }

  std::vector<std::string> log;
};

TEST_F(DelayedCalls, InvokeFiresAfterUpdateOnceItsGameTimeHasCome) {
  Caller& a = Make("a");
  a.Invoke("Ping", 0);
  a.Invoke("Pong", 0.05f);
  a.Invoke("Pong", -3);  // acts as 0
  EXPECT_TRUE(a.IsInvoking("Ping"));
  driver.Step(3);
  // The calls with delay 0 and -3 are both due in frame 1 and fire in the order they were
  // scheduled. The one at 0.05 s is not yet due in frame 2 (0.04 s) and fires in frame 3 (0.06 s).
  EXPECT_EQ(log, (std::vector<std::string>{"U1", "a.Ping1", "a.Pong1", "L1", "U2", "L2", "U3",
                                           "a.Pong3", "L3"}));
  EXPECT_FALSE(a.IsInvoking());
}

TEST_F(DelayedCalls, ZeroDelayScheduledDuringAFrameWaitsForTheNextOne) {
  Caller& a = Make("a");
  driver.Step(1);
  a.Invoke("Ping", 0);
  // Scheduled between frames 1 and 2 counts as frame 1.
  driver.Step(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Ping2"}));
}

TEST_F(DelayedCalls, RepeatingCallsKeepTheirRate) {
  Caller& a = Make("a");
  a.InvokeRepeating("Ping", 0.04f, 0.06f);
  driver.Step(8);  // t = 0.02 .. 0.16
  // Due times are 0.04, 0.10 and 0.16 s, which are frames 2, 5 and 8. The next one is still
  // pending, so IsInvoking stays true.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Ping2", "a.Ping5", "a.Ping8"}));
  EXPECT_TRUE(a.IsInvoking("Ping"));
}

TEST_F(DelayedCalls, CancelTouchesOnlyTheNamedCallsOfThisComponent) {
  Caller& a = Make("a");
  Caller& b = Make("b");
  a.Invoke("Ping", 0.01f);
  a.Invoke("Ping", 0.01f);
  a.Invoke("Pong", 0.01f);
  b.Invoke("Ping", 0.01f);
  // One cancel by name removes both pending Pings of a, while its Pong and the Ping of b stay.
  a.CancelInvoke("Ping");
  EXPECT_FALSE(a.IsInvoking("Ping"));
  EXPECT_TRUE(a.IsInvoking("Pong"));
  EXPECT_TRUE(b.IsInvoking("Ping"));
  driver.Step(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Pong1", "b.Ping1"}));

  log.clear();
  a.Invoke("Ping", 0.01f);
  a.InvokeRepeating("Pong", 0.01f, 0.01f);
  a.CancelInvoke();
  EXPECT_FALSE(a.IsInvoking());
  driver.Step(2);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(DelayedCalls, CallsKeepFiringWhileDisabledOrInactiveAndEndWithTheComponent) {
  Caller& a = Make("a");
  a.SetEnabled(false);
  a.Invoke("Ping", 0.01f);
  Caller& b = Make("b");
  b.gameObject().SetActive(false);
  b.Invoke("Ping", 0.01f);
  Caller& c = Make("c");
  c.Invoke("Ping", 0.03f);
  // The component goes at the end of frame 1, before its call is due at 0.03 s. The call must then
  // vanish without a log line.
  Destroy(c);
  LogCapture capture;
  driver.Step(3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Ping1", "b.Ping1"}));
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(DelayedCalls, NothingFiresAtTimeScaleZero) {
  Caller& a = Make("a");
  Time::SetTimeScale(0);
  a.Invoke("Ping", 0.01f);
  // Even a call with no delay has to wait, because game time stands still at scale 0.
  a.Invoke("Ping", 0);
  driver.Step(5);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(a.IsInvoking("Ping"));
  // Both fire in the first frame that runs at scale 1 again (the change applies from frame 6).
  Time::SetTimeScale(1);
  driver.Step(2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Ping6", "a.Ping6"}));
}

TEST_F(DelayedCalls, ACopyCallsItsOwnMethods) {
  Caller& a = Make("a");
  Caller& copy = Instantiate(a);
  copy.Invoke("Ping", 0);
  driver.Step(1);
  // The method was registered by the copy's own constructor, so it runs on the copy and reports
  // the copy's name.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a(Clone).Ping1"}));
}

TEST_F(DelayedCalls, UnknownMethodIsLoggedAndNotScheduled) {
  Caller& a = Make("a");
  LogCapture capture;
  a.Invoke("Missing", 0);
  EXPECT_FALSE(a.IsInvoking());
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(DelayedCalls, MessagesArriveAtTheStartOfTheNextFrame) {
  Make("a");
  Make("other");
  driver.Step(1);
  SendMessage("a", "Hear", "hello");
  EXPECT_TRUE(Calls().empty());
  driver.Step(1);
  // The message sent after frame 1 is heard in frame 2 ahead of both Updates.
  EXPECT_EQ(log, (std::vector<std::string>{"U1", "U1", "L1", "L1", "a.Hear(hello)2", "U2", "U2",
                                           "L2", "L2"}));
}

TEST_F(DelayedCalls, AnythingThrownByACallOrAMessageIsLoggedAndTheFrameGoesOn) {
  Caller& a = Make("a");
  a.Invoke("Fail", 0);
  a.Invoke("Ping", 0);
  SendMessage("a", "Shout", "x");
  SendMessage("a", "Hear", "y");
  LogCapture capture;
  driver.Step(1);
  // Hear comes first although it was sent last, since messages are delivered before delayed calls.
  // Each of the two calls that throw adds one log line and does not hold up the one queued behind
  // it.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Hear(y)1", "a.Ping1"}));
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(DelayedCalls, MessageToAnUnknownObjectOrMethodLeavesOneLogLine) {
  Caller& hidden = Make("hidden");
  hidden.gameObject().SetActive(false);
  Make("a");
  LogCapture capture;
  SendMessage("nobody", "Hear", "x");
  SendMessage("hidden", "Hear", "x");
  SendMessage("a", "Shout", "x");
  driver.Step(1);
  EXPECT_TRUE(Calls().empty());
  // One line for each message, in sending order: no object of that name, an object that is
  // inactive, and a Shout that throws.
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_NE(capture.lines()[0].find("nobody"), std::string::npos);
  EXPECT_NE(capture.lines()[2].find("Shout"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
