/*
 * Follows a wood shaving from template to throw: building the strip, feeding it the cut, rolling
 * the coil and letting it go. NewShaving copies the template and calls Initialize; after that
 * UpdateCut supplies the cut's two ends and height, and Move writes them into the column at index,
 * closes the strip one column further on and returns false when it is time for Throw. The strip's
 * vertices live in the pencil's frame, so the tests turn them into world points before comparing.
 * The current pencil must exist before a shaving is made.
 */
#include "crafting/Spiral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "crafting/Pencil.h"
#include "crafting/ShavingTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// A current pencil at (0, 1, 0) turning about world x, and the shaving template beside it.
class SpiralTest : public testing::Test {
 protected:
  // The pencil's axis at height 1 and the cut at the origin give a cutting radius of exactly 1,
  // which the numbers in the Move tests use.
  void SetUp() override {
    engine::Loop::Reset();
    auto& pencilObject = engine::Scene::current().CreateGameObject("Pencil");
    pencilObject.transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    BasicBehaviour::pencil = pencilObject.AddComponent<Pencil>();
    prefab = &ShavingTemplate::Build();
  }
  void TearDown() override { engine::Loop::Reset(); }

  // A fresh copy of the template, as carving makes one for a segment's first cut.
  Spiral& NewShaving(float radius, float lenght, glm::vec3 at = kCut) {
    Spiral& spiral = engine::Instantiate(*prefab);
    spiral.Initialize(glm::vec3(0.0f, 0.0f, -1.0f), radius, lenght, 0.1f, at, material);
    return spiral;
  }

  static glm::vec3 Column(const Spiral& s, int column, int row) {
    return s.vertices[static_cast<std::size_t>(s.I(column, row))];
  }

  static constexpr glm::vec3 kCut{0.0f, 0.0f, 0.0f};  // on the pencil's surface, below its axis
  engine::HeadlessDriver driver{0.02};
  Spiral* prefab = nullptr;
  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
};

}  // namespace

TEST_F(SpiralTest, TheTemplateHasTheBodyOnTheRootAndTheStripOnAChild) {
  const engine::Transform& root = prefab->transform();
  ASSERT_EQ(root.childCount(), 1);
  const engine::GameObject& strip = root.GetChild(0).gameObject();
  EXPECT_EQ(prefab->body.Get(), root.gameObject().GetComponent<engine::Rigidbody>());
  EXPECT_TRUE(prefab->body.Get()->isKinematic());
  EXPECT_EQ(prefab->filter.Get(), strip.GetComponent<engine::MeshFilter>());
  EXPECT_EQ(prefab->rend.Get(), strip.GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(prefab->coll.Get(), strip.GetComponent<engine::MeshCollider>());

  // Instantiate has to redirect links inside the copied tree. Otherwise a shaving would write its
  // mesh into the template's strip.
  const Spiral& copy = engine::Instantiate(*prefab);
  EXPECT_NE(copy.rend.Get(), prefab->rend.Get()) << "a copy's links point into the copy";
  EXPECT_EQ(&copy.rend.Get()->transform(), &copy.transform().GetChild(0));
}

TEST_F(SpiralTest, TheStripHasAColumnPerSixteenthOfTheCoilAndAtLeastTwo) {
  struct Case {
    float radius;
    float lenght;
    int columns;
  };
  // The count is lenght / step rounded to the nearest whole, then raised to at least 2. For radius
  // 0.5 the step is 0.196, and 2 / 0.196 ≈ 10.19 gives 10.
  const Case cases[] = {
      {1.0f, 1.0f, 3},   // 16 / 2π ≈ 2.55
      {0.5f, 2.0f, 10},  // 10.19
      {1.0f, 0.1f, 2},   // 0.25 would leave no column to grow into
      {2.0f, 0.5f, 2},   // 0.32 rounds to 0
      {1.5f, 0.75f, 2},  // 1.27 rounds to 1
      {0.25f, 0.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " length " << c.lenght);
    Spiral& s = NewShaving(c.radius, c.lenght);
    EXPECT_FLOAT_EQ(s.step, c.radius * kTwoPi / 16.0f);
    EXPECT_EQ(s.count, c.columns);
    EXPECT_EQ(s.vertices.size(), static_cast<std::size_t>(8 * c.columns));
    // Eight rows leave seven strips between two columns, each of two triangles, so a gap takes
    // 7·2·3 = 42 indices.
    EXPECT_EQ(s.mesh->triangles().size(), static_cast<std::size_t>(42 * (c.columns - 1)));
    EXPECT_EQ(s.filter.Get()->sharedMesh(), s.mesh);
    // Column 0 is the pointed start, so growing begins at column 1.
    EXPECT_EQ(s.index, 1);
  }
}

TEST_F(SpiralTest, InitializePlacesTheCoilAndThePointedStart) {
  const glm::vec3 cut(0.5f, 0.0f, 0.2f);
  Spiral& s = NewShaving(1.0f, 1.0f, cut);
  EXPECT_EQ(s.transform().position(), cut + glm::vec3(0.0f, 0.0f, -1.0f));
  const engine::Transform& frame = s.rend.Get()->transform();
  EXPECT_EQ(frame.position(), glm::vec3(0.0f, 1.0f, 0.0f)) << "the strip's frame is the pencil's";
  EXPECT_EQ(s.rend.Get()->sharedMaterial(), material);
  for (int row = 0; row < 8; ++row) {
    // All eight rows of column 0 meet in the cut point, which gives the strip its tip.
    const glm::vec3 start = frame.TransformPoint(Column(s, 0, row));
    EXPECT_NEAR(glm::distance(start, cut), 0.0f, 1e-5f) << row;
  }
  // The box is fixed and does not follow the vertices while the strip grows; Throw replaces it
  // with one that fits.
  EXPECT_EQ(s.mesh->bounds().center, glm::vec3(0.0f));
  EXPECT_EQ(s.mesh->bounds().extents, glm::vec3(2.5f)) << "a fixed box of size 5";
  EXPECT_TRUE(s.mesh->dynamic());
}

TEST_F(SpiralTest, TheCutIsFollowedByAtMostATenthPerUpdate) {
  Spiral& s = NewShaving(1.0f, 2.0f);
  // The final true makes the cut jump to the given values. With false it approaches them by at
  // most 0.1 per call.
  s.UpdateCut(glm::vec3(-0.2f, 0.0f, 0.0f), glm::vec3(0.2f, 0.0f, 0.0f), 0.05f, true);
  EXPECT_FLOAT_EQ(s.GetWidth(), 0.4f);

  s.UpdateCut(glm::vec3(-0.2f, -0.35f, 0.0f), glm::vec3(0.6f, 0.0f, 0.0f), 0.2f, false);
  EXPECT_NEAR(s.lastLeft.y, -0.1f, 1e-6f);
  EXPECT_NEAR(s.lastRight.x, 0.3f, 1e-6f);
  EXPECT_NEAR(s.lastHeight, 0.15f, 1e-6f);
  s.UpdateCut(glm::vec3(-0.2f, -0.35f, 0.0f), glm::vec3(0.6f, 0.0f, 0.0f), 0.2f, false);
  s.UpdateCut(glm::vec3(-0.2f, -0.35f, 0.0f), glm::vec3(0.6f, 0.0f, 0.0f), 0.2f, false);
  // The right end has the longest way, 0.4 from 0.2 to 0.6, so it needs all four calls. The left
  // end covers its 0.35 in steps of 0.1, 0.1, 0.1 and 0.05, stopping on the target without passing
  // it.
  s.UpdateCut(glm::vec3(-0.2f, -0.35f, 0.0f), glm::vec3(0.6f, 0.0f, 0.0f), 0.2f, false);
  EXPECT_EQ(s.lastLeft, glm::vec3(-0.2f, -0.35f, 0.0f)) << "arrives and stays";
  EXPECT_EQ(s.lastRight, glm::vec3(0.6f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(s.lastHeight, 0.2f);
  // Width is measured along x alone: 0.6 + 0.2 = 0.8, although the ends also differ by 0.35 in y
  // and lie about 0.87 apart.
  EXPECT_FLOAT_EQ(s.GetWidth(), 0.8f);
}

TEST_F(SpiralTest, MoveRollsTheCoilAndWritesTheCutIntoTheCurrentColumn) {
  Spiral& s = NewShaving(1.0f, 4.0f);  // 10 columns
  const glm::vec3 left(-0.2f, 0.0f, 0.0f);
  const glm::vec3 right(0.2f, 0.0f, 0.0f);
  s.UpdateCut(left, right, 0.05f, true);
  const glm::vec3 before = s.transform().position();

  const glm::vec3 center(0.0f, 1.0f, 0.0f);
  const float turn = 10.0f;
  ASSERT_TRUE(s.Move(center, turn));
  // The cut is one unit below the axis, so the surface travels 10° of a unit circle.
  const float advance = turn / 180.0f * 3.1415927f * 1.0f * 0.1f;
  // Ten degrees give an advance of about 0.0175. The same amount is added to the radius and moves
  // the coil's centre along the throw direction.
  EXPECT_FLOAT_EQ(s.radius, 1.0f + advance);
  EXPECT_NEAR(glm::distance(s.transform().position(), before + glm::vec3(0, 0, -1) * advance), 0.0f,
              1e-6f);
  // The coil rolls without slipping on the mean of its old and new radius: 10 / 1.0087 ≈ 9.91°,
  // negative because it turns against the pencil.
  const float roll = -(1.0f * turn) / (advance * 0.5f + 1.0f);
  const glm::quat expected = glm::angleAxis(glm::radians(roll), glm::vec3(1, 0, 0));
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(s.transform().rotation(), expected)), 1.0f, 1e-6f);

  const engine::Transform& frame = s.rend.Get()->transform();
  const glm::vec3 down(0.0f, 0.05f, 0.0f);
  // The corners of the section go round from the lower right and are doubled, so that neighbouring
  // faces don't share vertices and can keep separate normals. Row 7 repeats row 0 to close the
  // outline.
  const glm::vec3 corners[8] = {right - down, left - down, left - down, left,
                                left,         right,       right,       right - down};
  for (int row = 0; row < 8; ++row) {
    EXPECT_NEAR(glm::distance(frame.TransformPoint(Column(s, 1, row)), corners[row]), 0.0f, 1e-5f)
        << "row " << row;
    EXPECT_NEAR(glm::distance(frame.TransformPoint(Column(s, 2, row)), glm::vec3(0.0f)), 0.0f,
                1e-5f)
        << "the next column closes the end at the cut's middle";
  }
  EXPECT_EQ(s.index, 1) << "the cut's right end is still within a step of the start";
  EXPECT_EQ(s.mesh->normals().size(), s.vertices.size());
}

TEST_F(SpiralTest, AColumnIsAddedOnceTheCutsEndIsAStepFromThePreviousColumn) {
  Spiral& s = NewShaving(1.0f, 4.0f);  // step 0.39
  // The right end is 0.5 away from the start at the origin, more than the step of 0.39. In the
  // test above it was 0.2, and no column was added.
  s.UpdateCut(glm::vec3(-0.5f, 0.0f, 0.0f), glm::vec3(0.5f, 0.0f, 0.0f), 0.05f, true);
  ASSERT_TRUE(s.Move(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f));
  EXPECT_EQ(s.index, 2);
  s.UpdateCut(glm::vec3(-0.5f, 0.0f, 0.0f), glm::vec3(0.5f, 0.0f, 0.0f), 0.05f, false);
  ASSERT_TRUE(s.Move(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f));
  EXPECT_EQ(s.index, 2) << "the cut has hardly moved away from column 1";
}

TEST_F(SpiralTest, EveryMoveLeavesTheNormalsOfAFullRecomputation) {
  // 6 / 0.196 ≈ 30.6 rounds to 31, room enough for the strip to grow through many frames.
  Spiral& s = NewShaving(0.5f, 6.0f);  // 31 columns
  std::vector<glm::vec3> expected(s.vertices.size());
  for (int frame = 0; frame < 40 && s.index < s.count - 2; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame << " column " << s.index);
    // A cut that widens, thickens and wanders, so every face of the growing end changes.
    const float f = static_cast<float>(frame);
    // At frame 10 the ends are (−0.4, 0.2, 0) and (0.5, 0, 0.1) and the height is 0.07. Changes
    // from frame to frame stay well below the 0.1 limit, so the strip gets the cut exactly as
    // given here.
    s.UpdateCut(glm::vec3(-0.3f - 0.01f * f, 0.02f * f, 0.0f),
                glm::vec3(0.3f + 0.02f * f, 0.0f, 0.01f * f), 0.02f + 0.005f * f, frame == 0);
    const bool growing = s.Move(glm::vec3(0.0f, 1.0f, 0.0f), 25.0f);
    engine::ComputeNormals(s.vertices, s.mesh->triangles(), expected);
    // Compared without a tolerance: whatever part of the normals Move recomputes, the result has
    // to match a full pass to the last bit.
    ASSERT_EQ(s.mesh->normals(), expected);
    if (!growing) {
      break;
    }
  }
  // Keeps the test from passing when the loop ends after a frame or two.
  EXPECT_GT(s.index, 5) << "the strip grew over several columns";
}

TEST_F(SpiralTest, MoveAsksForTheThrowWhenTheCutStopsOrTheStripIsFull) {
  Spiral& fed = NewShaving(1.0f, 4.0f);
  fed.UpdateCut(glm::vec3(-0.1f, 0.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f), 0.05f, true);
  driver.Step(3);
  ASSERT_LT(engine::Time::time() - fed.lastCutTime, Spiral::throwTimer);
  EXPECT_TRUE(fed.Move(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f));
  driver.Step(3);
  // Six frames after the only UpdateCut. Move in between must not count as a cut, or the timer
  // would have started again and this would fail.
  ASSERT_GE(engine::Time::time() - fed.lastCutTime, Spiral::throwTimer);
  EXPECT_FALSE(fed.Move(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f));

  // Three columns: the first Move already closes the last one.
  Spiral& full = NewShaving(1.0f, 1.0f);
  full.UpdateCut(glm::vec3(-0.1f, 0.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f), 0.05f, true);
  // The strip is full as soon as closing the end has reached its last column, here column 2 of 0 …
  // 2. This holds even though the cut is fresh.
  EXPECT_FALSE(full.Move(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f));
}

TEST_F(SpiralTest, AShavingTooShortForItsRadiusEndsAtItsFirstMoveWithinItsStrip) {
  // 0.1 / (2π/16) rounds to 0 columns; the strip is given 2 so Move stays inside it.
  Spiral& s = NewShaving(1.0f, 0.1f);
  s.UpdateCut(glm::vec3(-0.1f, 0.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f), 0.05f, true);
  EXPECT_FALSE(s.Move(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f));
  // Taken before the step that destroys the object, since s must not be used after it. The
  // reference turns false once the object is gone.
  const engine::Ref<engine::GameObject> object = s.gameObject();
  s.Throw();
  driver.Step();
  EXPECT_FALSE(object) << "it never grew a column, so it is destroyed at once";
}

TEST_F(SpiralTest, AShavingThatNeverGrewIsDestroyedWithoutBeingThrown) {
  Spiral& s = NewShaving(1.0f, 4.0f);
  s.UpdateCut(glm::vec3(-0.1f, 0.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f), 0.05f, true);
  ASSERT_TRUE(s.Move(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f));
  ASSERT_EQ(s.index, 1);
  const engine::Ref<engine::GameObject> object = s.gameObject();
  s.Throw();
  // Still kinematic and without a collider mesh: with index at 1 there is nothing worth throwing,
  // so Throw skips the physics.
  EXPECT_TRUE(s.body.Get()->isKinematic());
  EXPECT_EQ(s.coll.Get()->sharedMesh(), nullptr);
  driver.Step();
  EXPECT_FALSE(object);
}

TEST_F(SpiralTest, AThrownShavingDropsItsUngrownPartFliesAndGoesAfterThreeSeconds) {
  Spiral& s = NewShaving(1.0f, 4.0f);  // 10 columns
  s.UpdateCut(glm::vec3(-0.5f, 0.0f, 0.0f), glm::vec3(0.5f, 0.0f, 0.0f), 0.05f, true);
  for (int frame = 0; frame < 3; ++frame) {
    // The cut has to be fed again before each Move, as carving does; a large turn of 40° carries
    // the last column away fast enough to add more.
    s.UpdateCut(glm::vec3(-0.5f, 0.0f, 0.0f), glm::vec3(0.5f, 0.0f, 0.0f), 0.05f, false);
    ASSERT_TRUE(s.Move(glm::vec3(0.0f, 1.0f, 0.0f), 40.0f));
  }
  ASSERT_GT(s.index, 1);
  ASSERT_LT(s.index, s.count - 2);
  s.Throw();

  // Columns after the current one collapse into a single point of it, so their triangles have no
  // area and nothing of the unused strip shows.
  const glm::vec3 tip = Column(s, s.index, 0);
  for (int c = s.index + 1; c < s.count; ++c) {
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(Column(s, c, row), tip) << "column " << c << " row " << row;
    }
  }
  EXPECT_EQ(s.mesh->vertices(), s.vertices);
  EXPECT_EQ(s.mesh->bounds(), engine::ComputeBounds(s.vertices)) << "bounds fit the thrown strip";
  EXPECT_EQ(s.coll.Get()->sharedMesh(), s.mesh);
  EXPECT_FALSE(s.body.Get()->isKinematic());
  // The shaving leaves at one unit per second in the direction that was given to Initialize.
  EXPECT_EQ(s.body.Get()->velocity(), glm::vec3(0.0f, 0.0f, -1.0f));

  const engine::Ref<engine::GameObject> object = s.gameObject();
  // Checks on both sides of the three seconds, at 2.9 and at 3.1, to leave room for frame
  // rounding.
  driver.StepSeconds(2.9);
  EXPECT_TRUE(object);
  driver.StepSeconds(0.2);
  EXPECT_FALSE(object);
}
