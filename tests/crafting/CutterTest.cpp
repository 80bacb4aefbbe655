/*
 * Checks the blade a cutter builds from its curve and directions: edge points, mesh rows, segments
 * and highest point, and also its number of flat faces. One helper makes every cutter and has
 * already generated it, so a test that changes the curve must call Generate again before it reads
 * the shape.
 */
#include "crafting/Cutter.h"

#include "CraftingFixture.h"
#include "engine/core/HeadlessDriver.h"

namespace {

using CutterGeometry = CraftingTest;

Cutter& DefaultCutter(int directions = 1) {
  auto& cutter = engine::Scene::current().CreateGameObject("Cutter").AddComponent<Cutter>();
  cutter.curve = engine::Curve::Constant(0.0f, 1.0f, 1.0f);
  cutter.directions.assign(static_cast<std::size_t>(directions), glm::vec3(0, 0, 1));
  cutter.Generate();
  return cutter;
}

TEST_F(CutterGeometry, DefaultEdgeHasTwentyOnePointsAndAClosedBlade) {
  Cutter& cutter = DefaultCutter();
  ASSERT_EQ(cutter.count, 21);
  EXPECT_FLOAT_EQ(cutter.shape.front().x, -1.0f);
  EXPECT_NEAR(cutter.shape.back().x, 1.0f, 1e-6f);
  EXPECT_EQ(cutter.shape[7].y, 0.0f) << "curve 1 puts the edge at the cutter's height";
  EXPECT_EQ(cutter.mesh->vertices().size(), 184u);
  EXPECT_EQ(cutter.mesh->triangles().size(), 936u);
  const auto& v = cutter.mesh->vertices();
  for (int r = 0; r < 8; ++r) {
    // The 184 vertices are 23 columns of 8 rows. The 21 edge points fill columns 1 to 21, and
    // columns 0 and 22 repeat their neighbours.
    EXPECT_EQ(v[cutter.I(0, r)], v[cutter.I(1, r)]) << "row " << r;
    EXPECT_EQ(v[cutter.I(22, r)], v[cutter.I(21, r)]) << "row " << r;
  }
  // Edge, back face and bottom rows of edge point 0 (column 1).
  EXPECT_EQ(v[cutter.I(1, 0)], glm::vec3(-1, 0, 0));
  EXPECT_NEAR(v[cutter.I(1, 1)].y, -0.1f, 1e-6f);
  EXPECT_NEAR(v[cutter.I(1, 1)].z, -0.1f, 1e-6f);
  EXPECT_EQ(v[cutter.I(1, 3)].y, -1.0f);
  EXPECT_EQ(v[cutter.I(1, 5)], glm::vec3(-1, -1, 0));
}

TEST_F(CutterGeometry, SplitsTheEdgeIntoOneSegmentPerDirection) {
  // Each entry is the index of a segment's last point. The 20 steps do not divide by three, so the
  // segments take 7, 7 and 6 steps and end at 7, 14 and 20.
  const struct {
    int directions;
    std::vector<int> edges;
  } cases[] = {{1, {20}}, {2, {10, 20}}, {3, {7, 14, 20}}, {4, {5, 10, 15, 20}}};
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultCutter(c.directions).edges, c.edges) << c.directions << " directions";
  }
}

TEST_F(CutterGeometry, HighestPointIsFoundAtStartFirstOfEquals) {
  Cutter& flat = DefaultCutter();
  // A flat edge below the cutter's height, as shipped content has: its points must come out
  // equally high for the first one to win.
  Cutter& shallow = DefaultCutter();
  shallow.curve = engine::Curve::Constant(0.0f, 1.0f, 0.4308f);
  shallow.Generate();
  Cutter& peaked = DefaultCutter();
  peaked.curve = engine::Curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
  peaked.Generate();
  // Start runs within this frame and sets max, so the step must come before the checks. Index 10
  // is the middle of 21 points, where the peaked curve reaches 1.
  engine::HeadlessDriver().Step();
  EXPECT_EQ(flat.max, flat.shape[0]);
  EXPECT_EQ(shallow.max, shallow.shape[0]);
  EXPECT_EQ(peaked.max, peaked.shape[10]);
}

TEST_F(CutterGeometry, FlatFaceCountFollowsMaxSides) {
  Cutter& cutter = DefaultCutter();
  cutter.mode = CutterMode::FourSide;
  // Only a positive maxSides replaces the mode's own four faces, and it is not capped at four: 6
  // gives 6.
  const struct {
    int maxSides;
    int sides;
  } cases[] = {{2, 2}, {-1, 4}, {0, 4}, {6, 6}};
  for (const auto& c : cases) {
    cutter.maxSides = c.maxSides;
    EXPECT_EQ(cutter.sides(), c.sides) << "maxSides " << c.maxSides;
  }
}

}  // namespace
