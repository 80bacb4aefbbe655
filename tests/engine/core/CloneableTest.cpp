/*
 * Checks that Instantiate copies components as their own class, with their fields. Counter and
 * LabelledCounter each name themselves to Cloneable, one on top of the other, and must come
 * through whole. Forgetful leaves that step out and must cause a failed assertion.
 */
#include "engine/core/Cloneable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {
namespace {

class Counter : public Cloneable<Counter, Behaviour> {
 public:
  int count = 0;
};

class LabelledCounter : public Cloneable<LabelledCounter, Counter> {
 public:
  std::string label;
};

// Derives from a cloneable component without naming itself: its copy would be a plain Counter.
class Forgetful : public Counter {
 public:
  int extra = 0;
};

class Cloning : public EngineTest {
 protected:
  // Bound when the fixture is constructed, before SetUp resets the loop, so the tests rely on the
  // scene object outliving that reset.
  Scene& scene = Scene::current();
};

TEST_F(Cloning, ACopyIsOfTheConcreteClassAtEveryLevel) {
  GameObject& original = scene.CreateGameObject("a");
  original.AddComponent<Counter>().count = 2;
  LabelledCounter& labelled = original.AddComponent<LabelledCounter>();
  labelled.count = 3;
  labelled.label = "three";
  const GameObject& copy = Instantiate(original);
  std::vector<Counter*> counters;
  // Asking for Counter also finds LabelledCounter, which derives from it, and the checks below
  // rely on the order in which the two were added.
  copy.GetComponents(counters);
  ASSERT_EQ(counters.size(), 2u);
  EXPECT_EQ(counters[0]->count, 2);
  const auto* copied = dynamic_cast<LabelledCounter*>(counters[1]);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->count, 3);
  EXPECT_EQ(copied->label, "three");
}

TEST_F(Cloning, AClassThatSkipsCloneableIsReportedInsteadOfQuietlySliced) {
  std::vector<std::string> messages;
  // This handler returns, so Instantiate carries on after the report. It writes to a local vector
  // and therefore has to be replaced before the test ends, which is done ahead of the ASSERT that
  // could return early.
  const Assert::Handler previous = Assert::SetHandler(
      [&](const Assert::Failure& failure) { messages.emplace_back(failure.message); });
  GameObject& original = scene.CreateGameObject("a");
  original.AddComponent<Forgetful>();
  Instantiate(original);
  Assert::SetHandler(previous);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Cloneable<Itself, Base>"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
