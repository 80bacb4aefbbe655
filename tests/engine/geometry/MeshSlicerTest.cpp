#include "engine/geometry/MeshSlicer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/TestMeshes.h"

namespace engine {
namespace {

using Point = std::tuple<float, float, float>;

Point Key(glm::vec3 p) {
  return {p.x, p.y, p.z};
}

// Every side of every triangle, matched by position, is met as often in one direction as in the
// other: the surface is closed and consistently wound. With once, each side is met exactly once
// each way (two triangles per edge); without, meshes whose zero-area triangles fold back over an
// edge (the fans of the ring meshes below) pass too. Zero-length sides are ignored.
::testing::AssertionResult IsClosed(const Mesh& mesh, bool once = true) {
  std::map<std::pair<Point, Point>, int> sides;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 a = v[t[i + k]];
      const glm::vec3 b = v[t[i + (k + 1) % 3]];
      if (a != b) {
        ++sides[{Key(a), Key(b)}];
      }
    }
  }
  for (const auto& [side, count] : sides) {
    const auto twin = sides.find({side.second, side.first});
    const int twins = twin == sides.end() ? 0 : twin->second;
    if (count != twins || (once && count != 1)) {
      const auto [x, y, z] = side.first;
      return ::testing::AssertionFailure()
             << "a side from (" << x << ", " << y << ", " << z << ") is used " << count
             << " times and its twin " << twins << " times";
    }
  }
  return ::testing::AssertionSuccess();
}

// Positive for outward winding; a missing, doubled or inside-out cap changes it.
float SignedVolume(const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  double sum = 0.0;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    sum += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]]));
  }
  return static_cast<float>(sum / 6.0);
}

float MaxDistance(const Mesh& mesh, glm::vec3 point, glm::vec3 normal) {
  float most = -INFINITY;
  for (glm::vec3 p : mesh.vertices()) {
    most = std::max(most, glm::dot(normal, p - point));
  }
  return most;
}

// A closed solid built like a carvable part: rings of `around` vertices along x, ring r at
// rings[r].x with radius rings[r].y times the cross-section factor; radius 0 puts a ring on the
// axis. Triangles join ring k to k + 1 exactly as the part's generator does.
Mesh MakeRings(const std::vector<glm::vec2>& rings, int around, float innerFactor) {
  const int count = static_cast<int>(rings.size());
  std::vector<glm::vec3> vertices(static_cast<std::size_t>(count * around));
  for (int j = 0; j < around; ++j) {
    const float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(around);
    const float factor = j % 2 == 0 ? 1.0f : innerFactor;
    for (int i = 0; i < count; ++i) {
      const float r = rings[i].y * factor;
      vertices[i + j * count] = {rings[i].x, -r * std::cos(angle), -r * std::sin(angle)};
    }
  }
  std::vector<int> triangles;
  for (int k = 0; k < count - 1; ++k) {
    for (int l = 0; l < around; ++l) {
      const int n = (l + 1) % around;
      triangles.insert(triangles.end(), {l * count + k, n * count + k + 1, l * count + k + 1,
                                         l * count + k, n * count + k, n * count + k + 1});
    }
  }
  Mesh mesh;
  mesh.SetVertices(vertices);
  mesh.SetTriangles(triangles);
  mesh.RecalculateNormals();
  return mesh;
}

void ExpectTwoClosedPieces(const Mesh& source, const MeshSlices& slices, glm::vec3 point,
                           glm::vec3 normal, bool once = true) {
  const glm::vec3 n = glm::normalize(normal);
  ASSERT_TRUE(IsClosed(source, once));
  EXPECT_TRUE(IsClosed(*slices.lower, once));
  EXPECT_TRUE(IsClosed(*slices.upper, once));
  EXPECT_LE(MaxDistance(*slices.lower, point, n), 1e-5f);
  EXPECT_LE(MaxDistance(*slices.upper, point, -n), 1e-5f);
  const float whole = SignedVolume(source);
  EXPECT_GT(SignedVolume(*slices.lower) * whole, 0.0f);
  EXPECT_GT(SignedVolume(*slices.upper) * whole, 0.0f);
  EXPECT_NEAR(SignedVolume(*slices.lower) + SignedVolume(*slices.upper), whole, 1e-4f);
}

// The cut face is the last sub-mesh: flat in the plane, every triangle facing out of its piece,
// covering `area` in all (overlapping triangles of a wrong fan would add up to more).
void ExpectCutFaces(const MeshSlices& slices, glm::vec3 point, glm::vec3 normal, float area = -1) {
  const glm::vec3 n = glm::normalize(normal);
  for (const auto& [piece, outward] :
       {std::pair{slices.lower.get(), n}, {slices.upper.get(), -n}}) {
    const auto cap = piece->GetTriangles(piece->subMeshCount() - 1);
    ASSERT_FALSE(cap.empty());
    float covered = 0.0f;
    for (std::size_t i = 0; i < cap.size(); i += 3) {
      const glm::vec3 a = piece->vertices()[cap[i]];
      const glm::vec3 b = piece->vertices()[cap[i + 1]];
      const glm::vec3 c = piece->vertices()[cap[i + 2]];
      for (glm::vec3 p : {a, b, c}) {
        EXPECT_NEAR(glm::dot(n, p - point), 0.0f, 1e-5f);
      }
      const float facing = glm::dot(glm::cross(b - a, c - a), outward);
      EXPECT_GE(facing, -1e-6f);
      covered += std::abs(facing) / 2.0f;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(glm::distance(piece->normals()[cap[i + k]], outward), 0.0f, 1e-6f);
      }
    }
    if (area >= 0.0f) {
      EXPECT_NEAR(covered, area, 1e-4f);
    }
  }
}

struct BoxCut {
  const char* name;
  glm::vec3 point;
  glm::vec3 normal;
  float lowerVolume;  // of the 2 x 2 x 2 box about the origin
};

class SlicedBox : public ::testing::TestWithParam<std::tuple<BoxCut, bool>> {};

TEST_P(SlicedBox, GivesTwoClosedPiecesOnTheirSidesOfThePlane) {
  const auto& [cut, split] = GetParam();
  Mesh box = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), split);
  box.RecalculateNormals();
  const auto slices = MeshSlicer::Slice(box, cut.point, cut.normal);
  ASSERT_TRUE(slices.has_value());
  ASSERT_EQ(slices->lower->subMeshCount(), 2);
  ExpectTwoClosedPieces(box, *slices, cut.point, cut.normal);
  EXPECT_NEAR(SignedVolume(*slices->lower), cut.lowerVolume, 1e-4f);

  ExpectCutFaces(*slices, cut.point, cut.normal);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, SlicedBox,
    ::testing::Combine(
        ::testing::Values(BoxCut{"Level", {0, 0.3f, 0}, {0, 1, 0}, 5.2f},
                          BoxCut{"LevelFacingDown", {0, 0.3f, 0}, {0, -1, 0}, 2.8f},
                          BoxCut{"ObliqueThroughTheCentre", {0, 0, 0}, {1, 2, 3}, 4.0f},
                          // Through two opposite edges: cut points are existing vertices.
                          BoxCut{"ThroughEdges", {0, 0, 0}, {1, -1, 0}, 4.0f},
                          BoxCut{"ThroughThreeCorners", {1, 1, 1}, {1, 1, -1}, 8.0f - 4.0f / 3.0f}),
        ::testing::Bool()),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) ? "SplitVertices" : "SharedVertices");
    });

TEST(MeshSlicer, GivesNothingWhenThePlaneMissesOrOnlyTouches) {
  const Mesh box = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), true);
  const struct {
    glm::vec3 point, normal;
  } misses[] = {{{0, 2, 0}, {0, 1, 0}},  {{0, -2, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}},
                {{0, 1, 0}, {0, -1, 0}}, {{1, 1, 1}, {1, 1, 1}},  {{1, 0, 0}, {1, 0, 0}}};
  for (const auto& miss : misses) {
    EXPECT_FALSE(MeshSlicer::Slice(box, miss.point, miss.normal).has_value());
  }
  EXPECT_FALSE(MeshSlicer::Slice(Mesh{}, glm::vec3(0.0f), glm::vec3(0, 1, 0)).has_value());
}

TEST(MeshSlicer, ClosesAConcaveSectionWithItsOwnOutline) {
  // A ten-pointed star prism from x = 0 to 2; a fan from one outline point would overlap itself.
  const Mesh star = MakeRings({{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 10, 0.4f);
  const auto slices = MeshSlicer::Slice(star, {0.5f, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(slices.has_value());
  ExpectTwoClosedPieces(star, *slices, {0.5f, 0, 0}, {1, 0, 0}, false);
  EXPECT_NEAR(SignedVolume(*slices->lower) / SignedVolume(star), 0.25f, 1e-4f);
  // Ten triangles between the centre and neighbouring outline points, 1 and 0.4 from the axis.
  const float starArea = 10.0f * 0.5f * 1.0f * 0.4f * std::sin(std::numbers::pi_v<float> / 5.0f);
  ExpectCutFaces(*slices, {0.5f, 0, 0}, {1, 0, 0}, starArea);
}

TEST(MeshSlicer, CutsThroughACollapsedRingWithoutACap) {
  // Two cones meeting where a ring was collapsed onto the axis, as a part is before it breaks;
  // the part is placed by a turned and moved world matrix, as a turning pencil is.
  const Mesh spindle = MakeRings({{0, 0}, {0, 1}, {1, 1}, {2, 0}, {3, 1}, {4, 1}, {4, 0}}, 12, 1);
  const glm::mat4 world = glm::rotate(glm::translate(glm::mat4(1.0f), {5, 1, -2}),
                                      glm::radians(37.0f), glm::vec3(1, 0, 0));
  const glm::vec3 worldPoint = glm::vec3(world * glm::vec4(2, 0.3f, 0.1f, 1));
  const auto slices = MeshSlicer::Slice(spindle, world, worldPoint, {1, 0, 0});
  ASSERT_TRUE(slices.has_value());
  ExpectTwoClosedPieces(spindle, *slices, {2, 0, 0}, {1, 0, 0}, false);
  EXPECT_TRUE(slices->lower->GetTriangles(1).empty());
  EXPECT_TRUE(slices->upper->GetTriangles(1).empty());
  EXPECT_GT(slices->lower->vertices().size(), 4u);
  EXPECT_GT(slices->upper->vertices().size(), 4u);
}

TEST(MeshSlicer, PlacesAWorldPlaneInTheMeshsOwnSpace) {
  const Mesh box = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), false);
  glm::mat4 world = glm::translate(glm::mat4(1.0f), {3, -1, 2});
  world = glm::rotate(world, glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 0)));
  world = glm::scale(world, {2, 0.5f, 1});
  const glm::vec3 point(3.2f, -0.9f, 2.1f);
  const glm::vec3 normal = glm::normalize(glm::vec3(1, 1, 0));
  const auto slices = MeshSlicer::Slice(box, world, point, normal);
  ASSERT_TRUE(slices.has_value());
  EXPECT_TRUE(IsClosed(*slices->lower));
  for (const auto& [piece, sign] :
       {std::pair{slices->lower.get(), 1.0f}, {slices->upper.get(), -1.0f}}) {
    for (glm::vec3 local : piece->vertices()) {
      const glm::vec3 p = glm::vec3(world * glm::vec4(local, 1.0f));
      EXPECT_LE(sign * glm::dot(normal, p - point), 1e-4f);
    }
  }
}

TEST(MeshSlicer, InterpolatesNormalsAndUVAlongCutEdgesAndKeepsSubMeshes) {
  Mesh box = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), true);
  // uv and normals that vary linearly with position show any wrong interpolation fraction.
  std::vector<glm::vec2> uv;
  std::vector<glm::vec3> normals;
  auto normalAt = [](float y) { return glm::normalize(glm::vec3(1.0f, 1.0f + 0.25f * y, 0.5f)); };
  for (glm::vec3 p : box.vertices()) {
    uv.emplace_back(p.x + 2.0f * p.y, p.z - p.y);
    normals.push_back(normalAt(p.y));
  }
  box.SetUV(uv);
  box.SetNormals(normals);
  const std::vector<int> all = box.triangles();
  box.SetSubMeshCount(2);
  box.SetTriangles(std::span<const int>(all).first(18), 0);
  box.SetTriangles(std::span<const int>(all).subspan(18), 1);

  const auto slices = MeshSlicer::Slice(box, {0, -0.4f, 0}, {0, 1, 0});
  ASSERT_TRUE(slices.has_value());
  const Mesh& lower = *slices->lower;
  ASSERT_EQ(lower.subMeshCount(), 3);
  EXPECT_FALSE(lower.GetTriangles(0).empty());
  EXPECT_FALSE(lower.GetTriangles(1).empty());
  std::vector<bool> inCap(lower.vertices().size(), false);
  for (int i : lower.GetTriangles(2)) {
    inCap[i] = true;
  }
  int checked = 0;
  for (std::size_t i = 0; i < lower.vertices().size(); ++i) {
    const glm::vec3 p = lower.vertices()[i];
    if (inCap[i] || std::abs(p.y + 0.4f) > 1e-6f) {
      continue;
    }
    ++checked;
    EXPECT_NEAR(lower.uv()[i].x, p.x + 2.0f * p.y, 1e-5f);
    EXPECT_NEAR(lower.uv()[i].y, p.z - p.y, 1e-5f);
    // Every edge the plane crosses runs from y = -1 to y = 1, so the cut lies 0.3 along it.
    const glm::vec3 expected = glm::normalize(normalAt(-1.0f) * 0.7f + normalAt(1.0f) * 0.3f);
    EXPECT_NEAR(glm::distance(lower.normals()[i], expected), 0.0f, 1e-5f);
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace engine
