/*
 * Checks the geometry of a Craftable: the rings and triangles that Generate builds, the mapping of
 * a world point to a ring and of the part's rotation to the angle index facing down, and the way
 * vertices reach the shown mesh. Vertices sit in a buffer that can be edited directly, and
 * UpdateMesh carries the edits and matching normals into the mesh. Expected normals come from a
 * full ComputeNormals pass and are compared exactly, so a partial update may not differ by a
 * single bit.
 */
#include "crafting/Craftable.h"

#include <random>

#include "CraftingFixture.h"
#include "engine/math/Rotation.h"

namespace {

using CraftableGeometry = CraftingTest;

// The length of 2 is divided into count.x - 3 = 7 steps. Rings 0 and 9 have radius 0 and share
// their x with the ring beside them, which closes the ends as flat caps. The last angle joins the
// first, so 9 bands of 10 quads with 6 indices each make 540.
TEST_F(CraftableGeometry, GeneratesRingsCapsAndTheClosedTube) {
  Craftable& part = MakePart();
  EXPECT_FLOAT_EQ(part.step, 2.0f / 7.0f);
  EXPECT_FLOAT_EQ(part.turn, 36.0f);
  EXPECT_EQ(part.mesh->vertices().size(), 100u);
  EXPECT_EQ(part.mesh->triangles().size(), 540u);
  EXPECT_TRUE(part.mesh->dynamic());
  for (int j = 0; j < 10; ++j) {
    const auto& v = part.GetVertices();
    EXPECT_FLOAT_EQ(v[part.I(2, j)].x, 2.0f / 7.0f);
    EXPECT_FLOAT_EQ(v[part.I(8, j)].x, 2.0f);
    EXPECT_FLOAT_EQ(v[part.I(9, j)].x, 2.0f);
    EXPECT_FLOAT_EQ(v[part.I(0, j)].x, -4.0f);
    EXPECT_FLOAT_EQ(v[part.I(1, j)].x, -4.0f);
    EXPECT_EQ(part.GetRange(0, j), 0.0f);
    EXPECT_EQ(part.GetRange(9, j), 0.0f);
    EXPECT_NEAR(part.GetRange(5, j), 1.0f, 1e-6f);
  }
  // Angle index 0 faces down, and the indices turn about +x.
  EXPECT_NEAR(part.radiuses[0].y, -1.0f, 1e-6f);
  EXPECT_NEAR(part.radiuses[1].z, -std::sin(glm::radians(36.0f)), 1e-6f);
}

TEST_F(CraftableGeometry, ShiftAngleTurnsALoopingShape) {
  // Four lobes of different radius: turning by 90° must hand every angle index the radius of
  // the index two further on, the last two included (they evaluate the shape beyond 1).
  engine::Curve lobes({{0.0f, 1.0f}, {0.25f, 0.4f}, {0.5f, 0.8f}, {0.75f, 0.6f}, {1.0f, 1.0f}});
  // Index 7 reads the shape at 7/8 + 1/4 = 1.125. Looping brings that back to 0.125, the place of
  // index 1, which is (7 + 2) % 8.
  lobes.SetPostWrapMode(engine::WrapMode::Loop);
  Craftable& plain = MakePart({10, 8});
  Craftable& turned = MakePart({10, 8});
  plain.shape = lobes;
  turned.shape = lobes;
  turned.shiftAngle = 90.0f;
  // MakePart has already generated the constant shape, so the new curve and angle show only after
  // generating again.
  plain.Generate();
  turned.Generate();
  for (int j = 0; j < 8; ++j) {
    EXPECT_NEAR(Distance(turned.GetVertices()[turned.I(5, j)]),
                Distance(plain.GetVertices()[plain.I(5, (j + 2) % 8)]), 1e-5f)
        << "angle index " << j;
  }
}

TEST_F(CraftableGeometry, MapsPointsToRings) {
  Craftable& part = MakePart();
  const float s = part.step;
  // The ring is x in steps, rounded, plus 1. Halves go to the even step, so 1.5 and 2.5 both round
  // to 2 and give ring 3. Nothing is clamped: points beyond the ends give 0 or 13, and InRange has
  // to reject them.
  const struct {
    float x;
    int ring;
  } cases[] = {{0.0f, 1},     {s, 2},        {2 * s, 3}, {6 * s, 7},
               {1.5f * s, 3}, {2.5f * s, 3}, {-s, 0},    {12 * s, 13}};
  for (const auto& c : cases) {
    EXPECT_EQ(part.GetI(glm::vec3(c.x, 0.3f, -0.2f)), c.ring) << "x = " << c.x / s << " steps";
  }
  part.transform().SetPosition(glm::vec3(5, 1, 0));
  EXPECT_EQ(part.GetI(glm::vec3(5 + 2 * s, 0, 0)), 3) << "the point is taken in local space";
}

TEST_F(CraftableGeometry, FindsTheAngleIndexFacingDown) {
  Craftable& part = MakePart();
  // Ten indices lie 36° apart and count against the rotation, so +36° brings index 9 down. The
  // change comes halfway, at 18°: -17° still gives 0 and -19° gives 1.
  const struct {
    float degrees;
    int j;
  } cases[] = {{0, 0}, {36, 9}, {-36, 1}, {180, 5}, {72, 8}, {-17, 0}, {-19, 1}, {359, 0}};
  for (const auto& c : cases) {
    part.transform().SetLocalRotation(engine::Euler(c.degrees, 0, 0));
    EXPECT_EQ(part.GetJ(), c.j) << c.degrees << " degrees";
  }
}

TEST_F(CraftableGeometry, CarvesOnlyRingsThreeToTheLastButOne) {
  Craftable& part = MakePart();
  for (int i = -1; i <= 10; ++i) {
    EXPECT_EQ(part.InRange(i), i >= 3 && i <= 8) << "ring " << i;
  }
}

TEST_F(CraftableGeometry, SetVerticesAdoptsTheArrayAndShowsACopyOfTheMesh) {
  Craftable& part = MakePart();
  const auto before = part.mesh;
  std::vector<glm::vec3> mine = part.GetVertices();
  mine[part.I(4, 0)] = glm::vec3(1, -0.5f, 0);
  // Moving a vector keeps its storage, so an unchanged address shows that the part took over the
  // array itself.
  const glm::vec3* storage = mine.data();
  part.SetVertices(std::move(mine));

  EXPECT_EQ(part.GetVertices().data(), storage) << "adopted, not copied";
  EXPECT_NE(part.mesh, before);
  EXPECT_EQ(part.filter.Get()->sharedMesh(), part.mesh);
  EXPECT_EQ(part.mesh->vertices()[part.I(4, 0)], glm::vec3(1, -0.5f, 0));
  EXPECT_NE(before->vertices()[part.I(4, 0)], glm::vec3(1, -0.5f, 0)) << "the old mesh is left";
}

TEST_F(CraftableGeometry, EveryUpdateRecomputesNormals) {
  Craftable& part = MakePart();
  part.GetVertices()[part.I(5, 0)].y = -0.5f;
  part.UpdateMesh(true);
  const auto version = part.mesh->version();
  part.UpdateMesh(false);
  part.UpdateMesh(false);
  EXPECT_EQ(part.recalculateFrames, 0);
  EXPECT_EQ(part.mesh->version(), version) << "the same contents are no change";

  // Edits made through the buffer, not by carving, get their normals from an unforced update.
  const struct {
    int i, j;
    float y;
  } edits[] = {{5, 0, -0.3f}, {8, 9, -0.2f}, {2, 4, 0.1f}};
  for (const auto& edit : edits) {
    part.GetVertices()[part.I(edit.i, edit.j)].y = edit.y;
    part.UpdateMesh(false);
    std::vector<glm::vec3> full(part.mesh->vertices().size());
    engine::ComputeNormals(part.mesh->vertices(), part.mesh->triangles(), full);
    EXPECT_EQ(part.mesh->normals(), full) << "ring " << edit.i;
  }
}

TEST_F(CraftableGeometry, PrepareCopiesTheShownTemplateMesh) {
  Craftable& basic = MakePart();
  // Built with another size, so its vertices match the template's only if Prepare really copies
  // them.
  Craftable& part = MakePart({10, 10}, {1, 1});
  auto material = std::make_shared<engine::Material>();
  basic.rend.Get()->SetSharedMaterial(material);
  part.Prepare(basic, true);
  EXPECT_NE(part.mesh, basic.mesh);
  EXPECT_EQ(part.mesh->vertices(), basic.mesh->vertices());
  EXPECT_EQ(part.GetVertices(), basic.mesh->vertices());
  EXPECT_EQ(part.filter.Get()->sharedMesh(), part.mesh);
  EXPECT_EQ(part.rend.Get()->sharedMaterial(), material);

  Craftable& kept = MakePart();
  const auto ownMaterial = kept.rend.Get()->sharedMaterial();
  kept.Prepare(basic, false);
  EXPECT_EQ(kept.rend.Get()->sharedMaterial(), ownMaterial);
}

// The per-frame update gathers normals ring by ring and only around carved rings; whatever was
// carved, the result must be the bits a full pass over the index list gives.
TEST_F(CraftableGeometry, NormalsAfterCarvingEqualAFullRecalculation) {
  const glm::ivec2 counts[] = {{10, 10}, {64, 32}, {7, 4}, {12, 12}};
  std::mt19937 random(7);
  // The range runs from below the uncut radius of 1, where a cut misses, to above the axis, where
  // it closes a ring. The fixed seed repeats the same sequence on each run with the same standard
  // library.
  std::uniform_real_distribution<float> height(-1.1f, 0.1f);
  for (const glm::ivec2 count : counts) {
    Craftable& part = MakePart(count);
    part.minRadius = 0.1f;
    for (int round = 0; round < 40; ++round) {
      part.transform().SetLocalRotation(engine::Euler(static_cast<float>(round) * 7.3f, 0, 0));
      const int currentJ = part.GetJ();
      const glm::vec3 point(0, height(random), 0);
      // Draws from all rings, including those outside the carving range, so updates after a
      // refused cut are checked too. Cuts pile up on one part over the 40 rounds, turning and
      // planing by turns.
      const int i = std::uniform_int_distribution<int>(0, count.x - 1)(random);
      if (round % 2 == 0) {
        part.CutSym(point, i, currentJ);
      } else {
        part.CutSide(point, i, (currentJ + round) % count.y, currentJ);
      }
      part.UpdateMesh(false);
      std::vector<glm::vec3> full(part.mesh->vertices().size());
      engine::ComputeNormals(part.mesh->vertices(), part.mesh->triangles(), full);
      ASSERT_EQ(part.mesh->normals(), full) << count.x << "x" << count.y << ", round " << round;
    }
  }
}

}  // namespace
