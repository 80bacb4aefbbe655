/*
 * Checks how carving reshapes a Craftable and what amount it reports. CutSym turns a whole ring
 * down to the height of one edge point, CutSide planes a single vertex, and Cut carries all edge
 * points of a Cutter over the part in the cutter's mode. The tests carve, then read the vertices
 * back. The index facing down depends on the part's rotation, so it is read with GetJ after
 * turning the part. The last tests add a Game with a shaving prefab and follow the shavings that
 * grow along the edge.
 */
#include <algorithm>

#include "CraftingFixture.h"
#include "crafting/ShavingTemplate.h"
#include "crafting/Spiral.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "game/Game.h"

namespace {

using Carving = CraftingTest;

// Compares exactly, so the smallest move counts. The array in before must be a copy, because
// GetVertices hands out the live buffer that carving changes.
int MovedOnRing(const Craftable& part, const std::vector<glm::vec3>& before, int i) {
  int moved = 0;
  for (int j = 0; j < part.count.y; ++j) {
    moved += part.GetVertices()[part.I(i, j)] != before[part.I(i, j)] ? 1 : 0;
  }
  return moved;
}

// Turning may only bring vertices nearer to the axis. Vertex 0, planed to 0.5, already lies inside
// the new radius of 0.8 and has to stay; the other nine come in from 1.0 to 0.8.
TEST_F(Carving, TurningCutKeepsFlatFacesCloserThanTheNewRadius) {
  Craftable& part = MakePart();
  part.CutSide(glm::vec3(0, -0.5f, 0), 4, 0, 0);  // a face at radius 0.5 on the bottom vertex
  EXPECT_NEAR(Distance(part.GetVertices()[part.I(4, 0)]), 0.5f, 1e-6f);
  part.transform().SetLocalRotation(engine::Euler(180, 0, 0));  // the face now looks up
  EXPECT_GT(part.CutSym(glm::vec3(0, -0.8f, 0), 4, part.GetJ()), 0.0f);
  for (int j = 0; j < 10; ++j) {
    const float expected = j == 0 ? 0.5f : 0.8f;
    EXPECT_NEAR(Distance(part.GetVertices()[part.I(4, j)]), expected, 1e-6f) << "j " << j;
  }
}

// The second pass removes nothing yet returns the same amount, one step for each of the four edge
// points. As no vertex moves, the mesh version must not change either.
TEST_F(Carving, TurningCutAtTheSameHeightKeepsTouching) {
  Craftable& part = MakePart();
  Cutter& cutter = MakeCutter(part, 3, -0.7f, 4);
  EXPECT_NEAR(part.Cut(cutter, 5.0f), 4 * part.step, 1e-6f);
  const std::vector<glm::vec3> before = part.GetVertices();
  const auto version = part.mesh->version();
  EXPECT_NEAR(part.Cut(cutter, 5.0f), 4 * part.step, 1e-6f) << "0.04 contact still counts";
  EXPECT_EQ(part.GetVertices(), before);
  EXPECT_EQ(part.mesh->version(), version);
  // The ring is now at radius 0.7. Points at 0.7 and 0.705 return the fixed 0.04, while 0.72 is
  // 0.02 outside and returns 0.
  EXPECT_FLOAT_EQ(part.CutSym(glm::vec3(0, -0.7f, 0), 4, 0), 0.04f);
  EXPECT_FLOAT_EQ(part.CutSym(glm::vec3(0, -0.705f, 0), 4, 0), 0.04f) << "within 0.01 above";
  EXPECT_EQ(part.CutSym(glm::vec3(0, -0.72f, 0), 4, 0), 0.0f) << "out of reach";
}

// A ring closes to radius 0 when the edge point is above the axis or no more than minRadius below
// it. With minRadius 0.2, heights -0.2 and -0.15 close it, while -0.25 leaves it open.
TEST_F(Carving, TurningCutNearTheAxisCollapsesTheRing) {
  const struct {
    float minRadius;
    float height;
    bool collapses;
  } cases[] = {{0.0f, 0.1f, true},
               {0.2f, -0.2f, true},
               {0.2f, -0.15f, true},
               {0.2f, -0.25f, false},
               {0.0f, -0.01f, false}};
  for (const auto& c : cases) {
    Craftable& part = MakePart();
    part.minRadius = c.minRadius;
    EXPECT_GT(part.CutSym(glm::vec3(0, c.height, 0), 5, 0), 0.0f);
    for (int j = 0; j < 10; ++j) {
      EXPECT_EQ(part.GetRange(5, j) == 0.0f, c.collapses)
          << "minRadius " << c.minRadius << ", height " << c.height;
    }
    if (c.collapses) {
      EXPECT_EQ(part.CutSym(glm::vec3(0, 0.5f, 0), 5, 0), 0.0f) << "the axis is never cut";
    }
  }
}

// An edge point above the axis reaches every vertex below it, so what moves is what the pass
// reaches.
TEST_F(Carving, FlatFaceReachesAQuarterTurnEachSide) {
  // Ten angles are 36° apart, so a quarter turn holds two whole steps: 2 + 1 + 2 = 5 vertices.
  // Twelve are 30° apart and three steps fit exactly: 3 + 1 + 3 = 7.
  const struct {
    int angles;
    int touched;
  } cases[] = {{10, 5}, {12, 7}};
  for (const auto& c : cases) {
    Craftable& part = MakePart({10, c.angles});
    Cutter& cutter = MakeCutter(part, 3, 0.9f, 3, CutterMode::FourSide);
    const std::vector<glm::vec3> before = part.GetVertices();
    EXPECT_GT(part.Cut(cutter, 0.0f), 0.0f);
    for (int i = 3; i <= 5; ++i) {
      EXPECT_EQ(MovedOnRing(part, before, i), c.touched) << c.angles << " angles, ring " << i;
    }
  }
}

TEST_F(Carving, FlatFaceComesOutFlatAtTheEdgeHeight) {
  Craftable& part = MakePart();
  Cutter& cutter = MakeCutter(part, 3, -0.2f, 3, CutterMode::FourSide);
  EXPECT_NEAR(part.Cut(cutter, 0.0f), 3 * 2 * part.step, 1e-5f) << "two pairs per ring";
  // Each vertex slides along its own radius, so the heights agree while the distances differ.
  // Index 2, at 72° from straight down, starts at y -0.309 and ends at -0.2, about 0.647 from the
  // axis. Index 3, at 108°, is already above the edge.
  for (int j : {0, 1, 2, 8, 9}) {
    EXPECT_NEAR(part.GetVertices()[part.I(4, j)].y, -0.2f, 1e-5f) << "j " << j;
  }
  EXPECT_NEAR(part.GetRange(4, 3), 1.0f, 1e-6f) << "above the edge";
}

TEST_F(Carving, FlatFaceAtTheCentreHeightPutsVerticesOnTheAxis) {
  const struct {
    float minRadius;
    float height;
    bool onAxis;
  } cases[] = {{0.0f, 0.0f, true},
               {0.0f, -0.01f, false},
               {0.3f, -0.15f, true},
               {0.3f, -0.16f, false},
               {0.15f, 0.0f, true}};
  for (const auto& c : cases) {
    Craftable& part = MakePart();
    part.minRadius = c.minRadius;
    EXPECT_GT(part.CutSide(glm::vec3(0, c.height, 0), 4, 1, 0), 0.0f);
    EXPECT_EQ(part.GetRange(4, 1) == 0.0f, c.onAxis)
        << "minRadius " << c.minRadius << ", height " << c.height;
  }
}

// With 12 angles the pass reaches the side vertex at 90°, where the radial move divides by
// about cos 90°. Turned a little off the grid that vertex sits below a deep edge point.
TEST_F(Carving, FlatFaceNeverMovesAVertexPastTheAxis) {
  // At 4° the side vertex dips about 0.07 below the axis, lower than the edge point at 0.05; at 1°
  // it dips only about 0.017 and stays above the edge. Both signs are tried to cover both sides.
  for (const float offGrid : {-4.0f, -1.0f, 1.0f, 4.0f}) {
    Craftable& part = MakePart({10, 12});
    part.transform().SetLocalRotation(engine::Euler(offGrid, 0, 0));
    const int currentJ = part.GetJ();
    const std::vector<glm::vec3> before = part.GetVertices();
    for (int k = -1; k < 3; ++k) {
      part.CutSide(glm::vec3(0, -0.05f, 0), 4, (currentJ + 12 + k + 1) % 12, currentJ);
      part.CutSide(glm::vec3(0, -0.05f, 0), 4, (currentJ - k - 1 + 12) % 12, currentJ);
    }
    for (int j = 0; j < 12; ++j) {
      const glm::vec3 now = part.GetVertices()[part.I(4, j)];
      const glm::vec3 was = before[part.I(4, j)];
      EXPECT_LE(Distance(now), Distance(was) + 1e-6f) << "off " << offGrid << ", j " << j;
      // This dot product turns negative when a vertex lands on the opposite side of the axis,
      // which the distance check alone would miss.
      EXPECT_GE(now.y * was.y + now.z * was.z, -1e-6f) << "through the axis, j " << j;
    }
  }
}

TEST_F(Carving, ComputeDeltaSumsClampedSamples) {
  Craftable& part = MakePart();
  EXPECT_EQ(part.ComputeDelta(*part.mesh), 0.0f);
  std::vector<glm::vec3> far = part.GetVertices();
  for (auto& v : far) {
    v += glm::vec3(0, 0.3f, -0.3f);
  }
  engine::Mesh target;
  target.SetVertices(far);
  EXPECT_FLOAT_EQ(part.ComputeDelta(target), 0.5f * 10 * 5) << "10 rings × angles 0, 2, 4, 6, 8";
}

// Generated ring i sits at i - 1 steps, but slicing moves it on to i steps: x = 3 steps selects
// ring 4, which closes into a point at 4 steps. Points far off either end are held to rings 2 and
// 8.
TEST_F(Carving, SliceClampsTheRingAndClosesItOnTheAxis) {
  Craftable& part = MakePart();
  const float s = part.step;
  const struct {
    float x;
    int ring;
  } cases[] = {{100.0f, 8}, {-100.0f, 2}, {3 * s, 4}};
  for (const auto& c : cases) {
    Craftable& fresh = MakePart();
    const glm::vec3 at = fresh.Slice(glm::vec3(c.x, 0.2f, 0.1f));
    EXPECT_NEAR(at.x, s * static_cast<float>(c.ring), 1e-5f) << "x " << c.x;
    EXPECT_EQ(at.y, 0.2f);
    for (int j = 0; j < 10; ++j) {
      EXPECT_EQ(fresh.GetVertices()[fresh.I(c.ring, j)],
                glm::vec3(s * static_cast<float>(c.ring), 0, 0));
    }
  }
}

// A flat-face target is built face by face: the part is set to a·360 / faces degrees and planed
// at the down-facing index and count.y / 4 indices either side. With seven faces the angle must
// be a·360 divided as a whole; a·(360 / 7) is another float for faces 3 and 6.
TEST_F(Carving, InstantFlatCutPlanesEveryFaceAtItsOwnAngle) {
  auto& pencil = engine::Scene::current().CreateGameObject("Pencil");
  Craftable& part = MakePart({10, 14}, {2.0f, 1.0f}, &pencil.transform());
  Craftable& expected = MakePart({10, 14}, {2.0f, 1.0f});
  Cutter& cutter = MakeCutter(part, 3, -0.7f, 5, CutterMode::SevenSide);
  const int Y = expected.count.y;
  for (int a = 0; a < 7; ++a) {
    expected.transform().SetLocalEulerAngles(
        glm::vec3(static_cast<float>(a) * 360.0f / 7.0f, 0, 0));
    const int b = expected.GetI(cutter.transform().TransformPoint(cutter.shape[0]));
    const int down = expected.GetJ();
    for (int p = 0; p < cutter.count; ++p) {
      if (!expected.InRange(b + p)) {
        continue;
      }
      const glm::vec3 q = cutter.transform().TransformPoint(cutter.shape[std::size_t(p)]);
      // With m = -1 both calls hit the down-facing index; m = 0 to 2 adds one vertex on each side.
      // Faces lie two of the 14 indices apart, so neighbours share the vertex between them, and
      // the order of cuts can matter to an exact comparison.
      for (int m = -1; m < Y / 4; ++m) {
        expected.CutSide(q, b + p, (down + Y + m + 1) % Y, down);
        expected.CutSide(q, b + p, (down - m - 1 + Y) % Y, down);
      }
    }
  }

  part.Cut(cutter);
  EXPECT_EQ(part.GetVertices(), expected.GetVertices());
  EXPECT_EQ(part.transform().localRotation(), glm::identity<glm::quat>());
  EXPECT_EQ(pencil.transform().localRotation(), glm::identity<glm::quat>());
}

class CarvingShavings : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    auto& game = engine::Scene::current().CreateGameObject("Game").AddComponent<Game>();
    game.spiralPrefab = ShavingTemplate::Build();
  }

  // Counts live shavings instead of slots, so the result holds whether or not a released shaving
  // leaves its slot behind.
  static int Shavings(const Craftable& part) {
    return static_cast<int>(std::count_if(part.spirals.begin(), part.spirals.end(),
                                          [](const auto& s) { return s.IsAlive(); }));
  }
};

TEST_F(CarvingShavings, SegmentsThatCutAtTwoPointsGrowShavings) {
  Craftable& part = MakePart({24, 10}, {2.0f, 1.0f});
  part.spiralRadius = 0.1f;  // long strips, so none is full at once
  // Two directions split the 13 points into two segments, each growing one shaving. Height -0.8
  // against radius 1 gives the depth of 0.2.
  Cutter& cutter = MakeCutter(part, 3, -0.8f, 13, CutterMode::Turn, 2);
  engine::HeadlessDriver driver;
  EXPECT_GT(part.Cut(cutter, 6.0f), 0.0f);
  EXPECT_EQ(Shavings(part), 2);
  Spiral* first = part.spirals[0].Get();
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->GetWidth(), 5 * part.step, 1e-5f) << "points 0 to 5 of segment 0";
  EXPECT_FLOAT_EQ(first->lastHeight, 0.2f) << "depth 0.2 per point, clamped to 0.2";

  // Too low to carve: the shavings still curl and are let go once cutting stopped feeding them.
  Place(cutter, part, 3, -2.6f);
  const glm::vec3 start = first->transform().position();
  driver.Step();
  EXPECT_EQ(part.Cut(cutter, 6.0f), 0.0f);
  EXPECT_NE(first->transform().position(), start) << "a turn still advances the shaving";
  driver.StepSeconds(0.2);
  part.Cut(cutter, 6.0f);
  EXPECT_EQ(Shavings(part), 0);
}

TEST_F(CarvingShavings, ASeededRunGrowsTheSameShavingsAgain) {
  struct Size {
    float radius;
    int columns;  // from the length
    bool operator==(const Size&) const = default;
  };
  std::vector<Size> runs[2];
  for (std::vector<Size>& run : runs) {
    // Seeded inside the loop so that both runs start from the same draw; seeded once outside, the
    // second run would continue the sequence.
    engine::Random::SetSeed(5);
    Craftable& part = MakePart({24, 10});
    part.spiralRadius = 0.1f;
    part.Cut(MakeCutter(part, 3, -0.8f, 13, CutterMode::Turn, 4), 6.0f);
    for (const auto& slot : part.spirals) {
      if (const Spiral* shaving = slot.Get()) {
        run.push_back({shaving->radius, shaving->count});
      }
    }
  }
  ASSERT_EQ(runs[0].size(), 4u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_FALSE(runs[0][0] == runs[0][1]) << "each shaving draws its own size";
}

// StopCut has to let the shavings go within the call itself, as no frame is stepped before they
// are counted again.
TEST_F(CarvingShavings, StopCutThrowsEveryShaving) {
  Craftable& part = MakePart({24, 10});
  part.spiralRadius = 0.1f;
  Cutter& cutter = MakeCutter(part, 3, -0.8f, 13, CutterMode::Turn, 3);
  part.Cut(cutter, 6.0f);
  EXPECT_EQ(Shavings(part), 3);
  part.StopCut();
  EXPECT_EQ(Shavings(part), 0);
}

}  // namespace
