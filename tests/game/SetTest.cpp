/*
 * Drives a row of pencils through snapping, selection, lock queries and loading, and compares the
 * resulting transforms, stored index and meshes with expected values. A test builds its sets with
 * the fixture's MakeSet, changes lock or saved state, then calls the method under test. Selection
 * moves are tweened, so Settle has to run between such a call and the reading of positions or
 * turns. The chosen index lives in Data, outside the set, and is checked separately from where the
 * pencils stand.
 */
#include "game/Set.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "SetFixture.h"
#include "engine/anim/TransformTweens.h"
#include "engine/core/HeadlessDriver.h"

namespace {

class SetTest : public SetFixture {
 protected:
  // The index is not checked, so i must lie within the set's pencil list.
  static glm::vec3 Local(const Set& set, int i) {
    return set.pencils[static_cast<std::size_t>(i)].Get()->transform().localPosition();
  }
  static glm::quat Turn(const Set& set, int i) {
    return set.pencils[static_cast<std::size_t>(i)].Get()->transform().localRotation();
  }
  static void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
  }
  // A quaternion and its negative are the same rotation, so the sign of w is dropped. A 30° tilt
  // has w = cos 15°, about 0.966, and fails clearly; the tolerance lets through only turns below
  // about 1.6°.
  static bool IsIdentity(glm::quat q) { return std::abs(std::abs(q.w) - 1.0f) < 1e-4f; }
  // Runs every selection move to its end.
  static void Settle(const Set& set) {
    engine::HeadlessDriver driver;
    // The extra 0.1 s carries the stepping past the end of moves lasting selectTime, so later
    // reads see end positions and not a value in between.
    driver.StepSeconds(set.selectTime + 0.1);
  }
};

TEST_F(SetTest, SnapTakesTheChildPencilsInHierarchyOrderAtTheirRestPositions) {
  Set& set = MakeSet("Snap", 3);
  Pencil& last = *set.pencils[2].Get();
  // The third pencil goes to the front of its siblings and off its place, so both the order and
  // the positions found afterwards must come from Snap.
  last.transform().SetSiblingIndex(0);
  last.transform().SetLocalPosition(glm::vec3(7.0f));
  auto& other = engine::Scene::current().CreateGameObject("Not a pencil");
  // A child that is no pencil must not enter the list, which is why the size is still expected to
  // be 3.
  other.transform().SetParent(&set.transform(), false);
  set.pencils.clear();

  set.Snap();

  ASSERT_EQ(set.pencils.size(), 3u);
  EXPECT_EQ(set.pencils[0].Get(), &last);
  // Three pencils 3 apart, centred on the set.
  ExpectNear(Local(set, 0), glm::vec3(0.0f, 3.0f, 0.0f), "first");
  ExpectNear(Local(set, 1), glm::vec3(0.0f, 0.0f, 0.0f), "middle");
  ExpectNear(Local(set, 2), glm::vec3(0.0f, -3.0f, 0.0f), "last");
}

TEST_F(SetTest, SelectClampsMovesTheChosenOutAndStraightensTheOthers) {
  struct Case {
    int asked;
    int chosen;
  };
  // With four pencils the valid indices are 0 to 3: 2 is kept, 9 is cut to 3 and -3 is raised to
  // 0.
  for (const Case c : {Case{2, 2}, Case{9, 3}, Case{-3, 0}}) {
    SCOPED_TRACE(c.asked);
    Set& set = MakeSet("Select" + std::to_string(c.asked), 4);
    const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    for (const auto& pencil : set.pencils) {
      pencil.Get()->transform().SetLocalRotation(tilted);
      // A move still running from before, which Select must stop.
      engine::Tweens::LocalMove(pencil.Get()->transform(), glm::vec3(50.0f), 10.0f);
    }

    set.Select(c.asked);
    Settle(set);

    EXPECT_EQ(Data::pencil(), c.chosen);
    EXPECT_EQ(Set::selected(), c.chosen);
    for (int i = 0; i < 4; ++i) {
      if (i == c.chosen) {
        ExpectNear(Local(set, i), set.GetPosition(i) + set.moveSelected, "chosen");
        EXPECT_FALSE(IsIdentity(Turn(set, i))) << "the chosen keeps its rotation";
      } else {
        ExpectNear(Local(set, i), set.GetPosition(i), "at rest");
        EXPECT_TRUE(IsIdentity(Turn(set, i))) << i;
      }
    }
  }
}

TEST_F(SetTest, DeselectAllPutsEveryPencilBackAndHidesItsTarget) {
  Set& set = MakeSet("Deselect", 3);
  set.Select(1);
  Settle(set);
  // Every target is shown and every pencil tilted by hand first, so the checks below fail if
  // DeselectAll leaves any of them alone.
  for (const auto& pencil : set.pencils) {
    pencil.Get()->ToggleTarget(true);
    pencil.Get()->transform().SetLocalRotation(
        glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  }

  set.DeselectAll();
  Settle(set);

  for (int i = 0; i < 3; ++i) {
    const Pencil& pencil = *set.pencils[static_cast<std::size_t>(i)].Get();
    ExpectNear(Local(set, i), set.GetPosition(i), "at rest");
    EXPECT_TRUE(IsIdentity(Turn(set, i))) << i;
    EXPECT_FALSE(pencil.targetFilter.Get()->gameObject().activeSelf()) << i;
  }
}

TEST_F(SetTest, SelectFirstLockedPicksTheFirstLockedOrZeroWithoutMoving) {
  Set& set = MakeSet("Locked", 4);
  // With 0, 1 and 3 unlocked, index 2 is the first locked one.
  Unlock(set, {0, 1, 3});
  set.SelectFirstLocked();
  Settle(set);
  EXPECT_EQ(Data::pencil(), 2);
  ExpectNear(Local(set, 2), set.GetPosition(2) + set.moveSelected, "selected");

  // This adds to the earlier unlocks, so no pencil is locked any more and the choice falls back to
  // index 0.
  Unlock(set, {2});
  set.SelectFirstLocked();
  Settle(set);
  EXPECT_EQ(Data::pencil(), 0);
  // No selection move ran: pencil 2 stays out, pencil 0 stays in.
  ExpectNear(Local(set, 2), set.GetPosition(2) + set.moveSelected, "left as it was");
  ExpectNear(Local(set, 0), set.GetPosition(0), "not moved out");
}

TEST_F(SetTest, UnlockedPropertiesCountEveryPencil) {
  Set& none = MakeSet("None", 3);
  Set& some = MakeSet("Some", 3);
  Unlock(some, {1});
  Set& all = MakeSet("All", 3);
  UnlockAll(all);
  // With no pencils, "all unlocked" holds for want of a counterexample, while "any unlocked" is
  // false.
  Set& empty = MakeSet("Empty", 0);
  struct Case {
    const Set* set;
    bool all;
    bool any;
  };
  for (const Case c : {Case{&none, false, false}, Case{&some, false, true}, Case{&all, true, true},
                       Case{&empty, true, false}}) {
    SCOPED_TRACE(c.set->gameObject().name());
    EXPECT_EQ(c.set->allUnlocked(), c.all);
    EXPECT_EQ(c.set->anyUnlocked(), c.any);
  }
}

// Unlocked pencils show their saved carving, locked ones the basic pencil's meshes, one pencil a
// frame, and the ignored one is left as it is.
TEST_F(SetTest, LoadingBuildsOnePencilPerFrameSkippingTheIgnoredOne) {
  Set& original = MakeSet("Loading", 4);
  Unlock(original, {1, 3});
  Save(*original.pencils[1].Get(), glm::vec3(0.25f), 80);
  Save(*original.pencils[3].Get(), glm::vec3(0.5f), 90);
  Set& set = engine::Instantiate(original);
  const Pencil& basic = *set.basicPencil.Get();
  // Tells whether pencil i shows what loading should give it, judged by its first part only. An
  // unlocked pencil must have its saved first vertex, 0.25 for index 1 or 0.5 for index 3; a
  // locked one must share the very mesh of the basic pencil.
  const auto loaded = [&](int i) {
    const Pencil& pencil = *set.pencils[static_cast<std::size_t>(i)].Get();
    const Craftable& part = *pencil.parts[0].Get();
    if (pencil.unlocked()) {
      return part.GetVertices()[0] == glm::vec3(i == 1 ? 0.25f : 0.5f);
    }
    return part.filter.Get()->sharedMesh() == basic.parts[0].Get()->filter.Get()->sharedMesh();
  };
  const auto loadedNow = [&] {
    std::vector<int> indices;
    for (int i = 0; i < 4; ++i) {
      if (loaded(i)) {
        indices.push_back(i);
      }
    }
    return indices;
  };
  engine::HeadlessDriver driver;

  // Index 2 is to be ignored. Pencil 0 is ready when the call returns, pencil 1 after one step and
  // pencil 3 after the next, so the skipped pencil costs no frame.
  set.Load(2);
  EXPECT_EQ(loadedNow(), (std::vector<int>{0}));
  driver.Step();
  EXPECT_EQ(loadedNow(), (std::vector<int>{0, 1}));
  EXPECT_EQ(set.pencils[1].Get()->score, 80) << "read from its file";
  driver.Step();
  EXPECT_EQ(loadedNow(), (std::vector<int>{0, 1, 3}));
  // Three further frames give a late load of pencil 2 time to show up.
  driver.Step(3);
  EXPECT_EQ(loadedNow(), (std::vector<int>{0, 1, 3})) << "the ignored pencil stays as it was";
}

}  // namespace
