/*
 * Pins down the order and timing of component callbacks, from Awake to OnDestroy. The
 * parameterised cases drive Recorder components and compare the whole journal, with marker entries
 * such as "enable" showing which callbacks ran at once inside a call and which waited for a frame.
 * The later tests cover deferred destruction, changes made while the Update walk runs, and the
 * rule that a behaviour gets only the per-frame calls it declared. Each frame advances game time
 * by 0.02 s with one fixed step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Assert.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

class Lifecycle : public EngineTest {
 protected:
  Journal journal;
  Scene& scene = Scene::current();

  // Hands over the entries so far and leaves the journal empty, so the next check sees only what
  // came after.
  Journal Take() { return std::exchange(journal, {}); }
};

// One row of the table: a scenario and the exact journal it must leave, markers included.
struct LifecycleCase {
  const char* name;
  // Builds the scene (may step frames); the journal is then compared.
  std::function<void(Journal&, HeadlessDriver&)> act;
  Journal expected;
};

class LifecycleOrder : public Lifecycle, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, CallbacksComeInPlatformOrder) {
  GetParam().act(journal, driver);
  EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"ActiveObject",
                      [](Journal& j, HeadlessDriver& d) {
                        // Awake and OnEnable run inside AddComponent. Frame 1 then gives Start,
                        // Update and LateUpdate, and the fixed step first shows up in frame 2,
                        // because in frame 1 it came before Start.
                        Scene::current().CreateGameObject("a").AddComponent<Recorder>(j);
                        d.Step(2);
                      },
                      // Start precedes every per-frame call, the first fixed step included.
                      {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                       "a:FixedUpdate", "a:Update", "a:LateUpdate"}},
        LifecycleCase{"DisabledComponentWakesButDoesNotStart",
                      [](Journal& j, HeadlessDriver& d) {
                        auto& r = Scene::current().CreateGameObject("a").AddComponent<Recorder>(j);
                        r.SetEnabled(false);
                        // Drops the callbacks that adding and disabling caused, so only what
                        // follows the marker counts.
                        j.clear();
                        j.push_back("--");
                        auto* probe = &r;
                        // Disabled before the first frame: neither OnEnable nor Start.
                        d.Step(1);
                        j.push_back("enable");
                        // OnEnable comes at once, while Start waits for the next frame. That frame
                        // has no FixedUpdate entry, as its fixed step is over before Start runs.
                        probe->SetEnabled(true);
                        d.Step(1);
                      },
                      {"--", "enable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        LifecycleCase{"InactiveObjectWakesOnFirstActivation",
                      [](Journal& j, HeadlessDriver& d) {
                        GameObject& a = Scene::current().CreateGameObject("a");
                        // Done before the component is added, since adding it to an active object
                        // would wake it there and then.
                        a.SetActive(false);
                        auto& r = a.AddComponent<Recorder>(j);
                        r.SetEnabled(false);
                        d.Step(1);
                        j.push_back("activate");
                        // The component is disabled, so activation brings Awake alone; OnEnable
                        // waits until the component is enabled too.
                        a.SetActive(true);
                        j.push_back("enable");
                        r.SetEnabled(true);
                        d.Step(1);
                        j.push_back("deactivate");
                        a.SetActive(false);
                        // Going active again repeats OnEnable but not Awake, which runs once.
                        a.SetActive(true);
                      },
                      {"activate", "a:Awake", "enable", "a:OnEnable", "a:Start", "a:Update",
                       "a:LateUpdate", "deactivate", "a:OnDisable", "a:OnEnable"}},
        LifecycleCase{
            "ChildOfInactiveParentFollowsTheParent",
            [](Journal& j, HeadlessDriver&) {
              GameObject& parent = Scene::current().CreateGameObject("p");
              parent.SetActive(false);
              GameObject& child = Scene::current().CreateGameObject("c");
              child.AddComponent<Recorder>(j);
              j.push_back("reparent");
              // The child is still active in itself, but under an inactive parent it no longer
              // counts as active, so OnDisable runs inside SetParent. Activating the parent brings
              // OnEnable back without a second Awake.
              child.transform().SetParent(&parent.transform());
              j.push_back("activate");
              parent.SetActive(true);
            },
            {"c:Awake", "c:OnEnable", "reparent", "c:OnDisable", "activate", "c:OnEnable"}},
        LifecycleCase{
            "DestroyedAfterActivity",
            [](Journal& j, HeadlessDriver& d) {
              GameObject& a = Scene::current().CreateGameObject("a");
              a.AddComponent<Recorder>(j);
              // Gets Awake, OnEnable and Start out of the way, so that the cleared journal shows a
              // full ordinary frame followed by the removal.
              d.Step(1);
              j.clear();
              Destroy(a);
              j.push_back("destroy");
              d.Step(1);
            },
            // The object still gets its frame, then goes at the end of it.
            {"destroy", "a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
        LifecycleCase{"NeverActiveGetsNoOnDestroy",
                      [](Journal& j, HeadlessDriver& d) {
                        GameObject& a = Scene::current().CreateGameObject("a");
                        // The object never becomes active, so its component never wakes, and
                        // without an Awake there is no OnDisable or OnDestroy either. The expected
                        // journal is therefore empty.
                        a.SetActive(false);
                        a.AddComponent<Recorder>(j);
                        Destroy(a);
                        d.Step(1);
                      },
                      {}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& c) { return std::string(c.param.name); });

TEST_F(Lifecycle, DestroyedComponentIsDisabledAtOnceAndDestroyedAtTheEndOfTheFrame) {
  GameObject& a = scene.CreateGameObject("a");
  Recorder& r = a.AddComponent<Recorder>(journal);
  driver.Step(1);
  Take();
  const Ref<Recorder> ref(r);
  // Unlike a destroyed object, which still gets its frame, a destroyed component is disabled
  // inside this call. The next frame therefore brings no FixedUpdate or Update for it, only
  // OnDestroy.
  Destroy(r);
  EXPECT_EQ(Take(), Journal({"a:OnDisable"}));
  EXPECT_TRUE(ref.IsAlive());
  driver.Step(1);
  EXPECT_EQ(Take(), Journal({"a:OnDestroy"}));
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, DestroyIsDeferredAndTakesTheChildren) {
  GameObject& parent = scene.CreateGameObject("p");
  GameObject& child = scene.CreateGameObject("c");
  child.transform().SetParent(&parent.transform());
  // The Refs can be asked after the objects are gone, which the plain references cannot.
  const Ref<GameObject> parentRef(parent), childRef(child);
  Destroy(parent);
  EXPECT_TRUE(parentRef.IsAlive());
  EXPECT_TRUE(childRef.IsAlive());
  driver.Step(1);
  EXPECT_FALSE(parentRef.IsAlive());
  EXPECT_FALSE(childRef.IsAlive());
  EXPECT_EQ(scene.rootCount(), 0);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTimeEvenWhileInactive) {
  GameObject& a = scene.CreateGameObject("a");
  const Ref<GameObject> ref(a);
  // 0.1 s is five frames of 0.02 s, so the object must survive the fourth and be gone after the
  // fifth. Being inactive does not stop the count.
  Destroy(a, 0.1f);
  a.SetActive(false);
  driver.Step(4);  // 0.08 s
  EXPECT_TRUE(ref.IsAlive());
  driver.Step(1);  // 0.10 s
  EXPECT_FALSE(ref.IsAlive());
}

// A behaviour that enables, disables or adds others while the walk runs.
class Meddler : public Cloneable<Meddler, Behaviour> {
 public:
  std::function<void(Meddler&)> onUpdate;
  int updates = 0;
  // The frame calls are declared in the constructor, so they are known by the time the component
  // is added.
  Meddler() { AddFrameCalls(FrameCalls::Update); }

 protected:
  void Update() override {
    ++updates;
    if (onUpdate) {
      onUpdate(*this);
    }
  }
};

TEST_F(Lifecycle, UpdateWalkToleratesChangesMadeDuringIt) {
  GameObject& a = scene.CreateGameObject("a");
  Meddler& first = a.AddComponent<Meddler>();
  Meddler& second = a.AddComponent<Meddler>();
  Meddler* added = nullptr;
  // Runs inside the walk, ahead of second, which was added later. It disables second on each run
  // but adds a new component only on the first, so the walk's list both loses and gains an entry
  // while in use.
  first.onUpdate = [&](Meddler&) {
    second.SetEnabled(false);
    if (added == nullptr) {
      added = &a.AddComponent<Meddler>();
    }
  };
  driver.Step(1);
  EXPECT_EQ(second.updates, 0);
  EXPECT_EQ(added->updates, 0);  // first runs next frame, after its Start
  // The added component has its Start and first Update in this frame, which makes one update
  // against two for first.
  driver.Step(1);
  EXPECT_EQ(first.updates, 2);
  EXPECT_EQ(added->updates, 1);
  second.SetEnabled(true);
  driver.Step(1);
  EXPECT_EQ(second.updates, 0);  // first disabled again by the walk, before its turn
}

// Overrides nothing, like a shared base that adds fields and helpers but no per-frame work.
class QuietBase : public Cloneable<QuietBase, Behaviour> {
 public:
};

// Calls up to the base's callbacks, as an override that is not sure what its base does should.
class Chained : public Cloneable<Chained, QuietBase> {
 public:
  Chained() {
    AddFrameCalls(FrameCalls::Update | FrameCalls::LateUpdate | FrameCalls::FixedUpdate);
  }
  int updates = 0;
  int lateUpdates = 0;
  int fixedUpdates = 0;

 protected:
  void Update() override {
    // The base call must do no harm: reaching the Behaviour version must not take the component
    // out of the walk, or the counts below would stop early.
    QuietBase::Update();
    ++updates;
  }
  void LateUpdate() override {
    QuietBase::LateUpdate();
    ++lateUpdates;
  }
  void FixedUpdate() override {
    QuietBase::FixedUpdate();
    ++fixedUpdates;
  }
};

TEST_F(Lifecycle, OverrideThatCallsItsBaseStaysInEveryWalk) {
  const Chained& chained = scene.CreateGameObject("a").AddComponent<Chained>();
  // Made before the first frame, so the copy and the original should reach the same counts.
  const Chained& copy = Instantiate(chained);  // the copy keeps the declared calls
  driver.Step(4);
  for (const Chained* walked : {&chained, &copy}) {
    EXPECT_EQ(walked->updates, 4);
    EXPECT_EQ(walked->lateUpdates, 4);
    EXPECT_EQ(walked->fixedUpdates, 3);  // the first frame's fixed step comes before Start
  }
}

TEST_F(Lifecycle, FrameCallsDeclaredAfterAddingAreAMistakeTheAssertNames) {
  struct Late : public Cloneable<Late, Behaviour> {
    void Declare() { AddFrameCalls(FrameCalls::Update); }
  };
  std::vector<std::string> messages;
  const Assert::Handler previous = Assert::SetHandler(
      [&](const Assert::Failure& failure) { messages.emplace_back(failure.message); });
  // The component already belongs to its object when Declare runs, which is too late for a
  // declaration. The handler only records the failure, so the call returns and the old handler can
  // be put back before the checks.
  scene.CreateGameObject("a").AddComponent<Late>().Declare();
  Assert::SetHandler(previous);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("AddFrameCalls"), std::string::npos);
}

TEST_F(Lifecycle, OnlyDeclaredFrameCallsAreWalked) {
  struct Late : public Cloneable<Late, Behaviour> {
    Late() { AddFrameCalls(FrameCalls::LateUpdate); }
    int updates = 0;
    // Counts calls that should not happen: what decides is the declaration in the constructor, not
    // the override.
    void Update() override { ++updates; }  // overridden but not declared
  };
  GameObject& a = scene.CreateGameObject("a");
  a.AddComponent<QuietBase>();
  const Late& late = a.AddComponent<Late>();
  driver.Step(2);
  EXPECT_EQ(late.updates, 0);
  // These are the engine's own walk lists, not the fixture of the same name. Exact sizes work
  // because each test starts from an empty scene: QuietBase declares nothing and is in no list,
  // and Late is only in the list for LateUpdate.
  EXPECT_EQ(detail::Lifecycle::updates().size(), 0u);
  EXPECT_EQ(detail::Lifecycle::lateUpdates().size(), 1u);
  EXPECT_EQ(detail::Lifecycle::fixedUpdates().size(), 0u);
}

}  // namespace
}  // namespace engine::testing
