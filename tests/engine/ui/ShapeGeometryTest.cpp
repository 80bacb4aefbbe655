/*
 * Checks the triangles that ShapeGeometry appends for partly filled images, rounded rectangles and
 * circles. The output is a flat vertex list, three to a triangle, and the tests look at the summed
 * area and the bounds instead of a particular triangulation, which leaves the shapes free to be
 * cut up differently. Texture coordinates are checked against positions in tests of their own.
 */
#include "engine/ui/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace engine {
namespace {

const Rect kFullTexture{{0.0f, 0.0f}, {1.0f, 1.0f}};

// Signed, so a clockwise triangle would cancel area and show up as a shortfall.
float Area(const std::vector<UiVertex>& triangles) {
  float area = 0.0f;
  // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty list from wrapping
  // round.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec2 a = triangles[i].position;
    const glm::vec2 b = triangles[i + 1].position;
    const glm::vec2 c = triangles[i + 2].position;
    // Half the cross product of two edges: positive for a counter-clockwise triangle with y
    // upwards.
    area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  }
  return area;
}

// Passes on an empty list, so a caller that needs output must check for it separately. The slack
// of 1e-3 absorbs rounding at the cut edges.
void ExpectInside(const std::vector<UiVertex>& vertices, const Rect& rect) {
  for (const UiVertex& v : vertices) {
    EXPECT_GE(v.position.x, rect.min.x - 1e-3f);
    EXPECT_LE(v.position.x, rect.max.x + 1e-3f);
    EXPECT_GE(v.position.y, rect.min.y - 1e-3f);
    EXPECT_LE(v.position.y, rect.max.y + 1e-3f);
  }
}

struct FillCase {
  const char* name;
  Rect rect;
  ImageFill fill;
  float share;  // of the rectangle's area
};

class ImageFilling : public testing::TestWithParam<FillCase> {};

TEST_P(ImageFilling, CoversItsShareOfTheRectangle) {
  const FillCase& c = GetParam();
  std::vector<UiVertex> out;
  ShapeGeometry::AppendFill(c.rect, kFullTexture, c.fill, out);
  // A count that is not a multiple of three would shift the triangles of whatever is appended
  // next.
  ASSERT_EQ(out.size() % 3, 0u);
  const glm::vec2 size = c.rect.size();
  EXPECT_NEAR(Area(out), c.share * size.x * size.y, 1e-2f);
  ExpectInside(out, c.rect);
}

constexpr Rect kWide{{100.0f, 50.0f}, {300.0f, 150.0f}};
constexpr Rect kSquare{{0.0f, 0.0f}, {100.0f, 100.0f}};
// Origin 2 starts the sweep at the middle of the top edge, as the quadrant test below shows.
// Quarter turns cut equal areas from any rectangle, but eighths do so only on a square, hence
// kSquare for 0.125 and 0.375: an eighth there is a triangle of 50 * 50 / 2 = 1250 out of 10000.
constexpr ImageFill Radial(float amount, bool clockwise = true, int origin = 2) {
  return {FillMethod::Radial360, amount, origin, clockwise};
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFilling,
    testing::Values(
        FillCase{"HorizontalHalf", kWide, {FillMethod::Horizontal, 0.5f, 0, true}, 0.5f},
        FillCase{"HorizontalFromRight", kWide, {FillMethod::Horizontal, 0.3f, 1, true}, 0.3f},
        FillCase{"VerticalQuarter", kWide, {FillMethod::Vertical, 0.25f, 0, true}, 0.25f},
        FillCase{"Empty", kWide, {FillMethod::Horizontal, 0.0f, 0, true}, 0.0f},
        FillCase{"ClampedAboveOne", kWide, {FillMethod::Vertical, 1.5f, 1, true}, 1.0f},
        FillCase{"RadialQuarter", kWide, Radial(0.25f), 0.25f},
        FillCase{"RadialQuarterCounterClockwise", kWide, Radial(0.25f, false), 0.25f},
        FillCase{"RadialHalf", kWide, Radial(0.5f), 0.5f},
        FillCase{"RadialThreeQuarters", kWide, Radial(0.75f), 0.75f},
        FillCase{"RadialFull", kWide, Radial(1.0f), 1.0f},
        FillCase{"RadialZero", kWide, Radial(0.0f), 0.0f},
        FillCase{"RadialEighthOfASquare", kSquare, Radial(0.125f), 0.125f},
        FillCase{"RadialFromTheLeft", kSquare, Radial(0.375f, true, 3), 0.375f}),
    [](const testing::TestParamInfo<FillCase>& tested) { return std::string(tested.param.name); });

TEST(ImageFill, RadialQuarterFromTheTopClockwiseIsTheTopRightQuadrant) {
  std::vector<UiVertex> out;
  ShapeGeometry::AppendFill(kWide, kFullTexture, Radial(0.25f), out);
  // Bounds alone pin the direction: clockwise must stay within x 200 to 300 and y 100 to 150.
  ExpectInside(out, {kWide.center(), kWide.max});
  ASSERT_FALSE(out.empty());

  // The buffer is appended to, so without this the first sweep's vertices would fail the bounds of
  // the mirrored quadrant.
  out.clear();
  ShapeGeometry::AppendFill(kWide, kFullTexture, Radial(0.25f, false), out);
  ExpectInside(out, {{kWide.min.x, kWide.center().y}, {kWide.center().x, kWide.max.y}});
}

TEST(ImageFill, TextureCoordinatesFollowThePositionAcrossTheUvRectangle) {
  const Rect uv{{0.5f, 0.0f}, {1.0f, 0.25f}};
  std::vector<UiVertex> out;
  // A fill of 0.6 ends between quarter turns, so vertices made by the cut are checked as well as
  // corners. The centre, at t = (0.5, 0.5), must map to (0.75, 0.125).
  ShapeGeometry::AppendFill(kWide, uv, Radial(0.6f), out);
  for (const UiVertex& v : out) {
    const glm::vec2 t = (v.position - kWide.min) / kWide.size();
    EXPECT_NEAR(v.uv.x, 0.5f + 0.5f * t.x, 1e-5f);
    EXPECT_NEAR(v.uv.y, 0.25f * t.y, 1e-5f);
  }
}

TEST(ImageFill, AppendsToWhatTheBufferHolds) {
  std::vector<UiVertex> out(3);
  ShapeGeometry::AppendFill(kWide, kFullTexture, {FillMethod::Horizontal, 1.0f, 0, true}, out);
  // Three vertices already there plus two triangles for the full rectangle.
  EXPECT_EQ(out.size(), 9u);
}

TEST(ProceduralShapes, RoundedRectangleLosesTheCornersOutsideItsArcs) {
  const float radius = 20.0f;
  std::vector<UiVertex> out;
  ShapeGeometry::AppendRoundedRect(kWide, kFullTexture, radius, 32, out);
  // Four corner squares of radius * radius lose all but a full disc between them: 20000 - 0.8584 *
  // 400 is about 19657.
  const float expected = 200.0f * 100.0f - (4.0f - std::numbers::pi_v<float>)*radius * radius;
  EXPECT_NEAR(Area(out), expected, 1.0f);  // the chords of 32 segments cut about 0.5 off
  ExpectInside(out, kWide);
}

TEST(ProceduralShapes, RoundedRectangleRadiusIsClampedToHalfTheShorterSide) {
  std::vector<UiVertex> out;
  // The radius of 500 comes down to 50, half the height of 100. The loss to chords grows with the
  // square of the radius, to about 3 here, hence the wider tolerance.
  ShapeGeometry::AppendRoundedRect(kWide, kFullTexture, 500.0f, 32, out);
  const float expected = 100.0f * 100.0f + std::numbers::pi_v<float> * 50.0f * 50.0f;
  EXPECT_NEAR(Area(out), expected, 10.0f);  // a stadium: a square and two half discs
  ExpectInside(out, kWide);
}

TEST(ProceduralShapes, CircleApproachesItsAreaAndSpansItsUv) {
  std::vector<UiVertex> out;
  ShapeGeometry::AppendCircle({10.0f, 20.0f}, 5.0f, kFullTexture, 256, out);
  // The chords of 256 segments cut about 0.008 off, just inside the tolerance; fewer segments
  // would need a wider one.
  EXPECT_NEAR(Area(out), std::numbers::pi_v<float> * 25.0f, 0.01f);
  EXPECT_NEAR(out[0].uv.x, 0.5f, 1e-5f);  // the centre
  EXPECT_NEAR(out[0].uv.y, 0.5f, 1e-5f);
  ExpectInside(out, {{5.0f, 15.0f}, {15.0f, 25.0f}});
}

}  // namespace
}  // namespace engine
