/*
 * Checks what a Mesh derives from its vertices and triangles, and what it keeps when they are
 * rewritten. Bounds follow a triangle assignment or an explicit recalculation, and normals are
 * recalculated on request, so vertices go in first, then triangles, then normals. The submeshes
 * are consecutive ranges of one index buffer, and refused indices leave that buffer as it was. The
 * boxes come from a helper that strips their normals, so normals found on them were computed here.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/TestMeshes.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST(MeshNormals, SplitVerticesOfACubeKeepTheirFaceNormal) {
  // With split vertices each face has four corners of its own, stored one face after another: 6 ×
  // 4 = 24. The index face * 4 + k relies on that order.
  Mesh cube = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), true);
  cube.RecalculateNormals();
  ASSERT_EQ(cube.normals().size(), 24u);
  for (int face = 0; face < 6; ++face) {
    // On a unit cube about the origin, the mean of a face's corners is its outward normal.
    glm::vec3 mean(0.0f);
    for (int k = 0; k < 4; ++k) {
      // For the face at x = 1 the corners are (1, ±1, ±1), so y and z cancel and the mean is (1,
      // 0, 0), already of unit length.
      mean += cube.vertices()[face * 4 + k] / 4.0f;
    }
    for (int k = 0; k < 4; ++k) {
      ExpectNear(cube.normals()[face * 4 + k], mean);
    }
  }
}

TEST(MeshNormals, SharedCornersOfACubeAverageTheirFacesAndPointOutwards) {
  // Placed away from the origin, so a normal derived from the position instead of the faces would
  // point the wrong way.
  Mesh cube = test::MakeBox(glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(1.0f), false);
  cube.RecalculateNormals();
  ASSERT_EQ(cube.normals().size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 n = cube.normals()[i];
    // The centre is taken off first to get the corner's diagonal. A corner with two triangles on
    // one face and one on each of the others sums to (2, 1, 1), whose dot product with the
    // diagonal is 4 / √18, about 0.943; that is why the limit below is 0.9 and not 1.
    const glm::vec3 outward = glm::normalize(cube.vertices()[i] - glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(n), 1.0f, kTolerance);
    // Each corner sums one or two triangles of each of its three faces, so it leans towards the
    // faces split through it but stays within the corner's octant.
    EXPECT_GT(glm::dot(n, outward), 0.9f) << "corner " << i;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GT(n[axis] * outward[axis], 0.0f) << "corner " << i << " axis " << axis;
    }
  }
}

TEST(MeshNormals, UnitFaceNormalsAreNotAreaWeighted) {
  // A large and a small triangle meet at vertex 0 at right angles; each counts once.
  const std::vector<glm::vec3> vertices{
      {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0.1f}, {0.1f, 0, 0}};
  // The large triangle faces (0, 0, -1) and the small one (0, -1, 0). Weighted by area, the large
  // one would outweigh the other by 10000 to 1 and vertex 0 would point almost straight along -z;
  // with unit normals it gets the even diagonal.
  const std::vector<int> triangles{0, 2, 1, 0, 4, 3};
  std::vector<glm::vec3> normals(vertices.size());
  ComputeNormals(vertices, triangles, normals);
  ExpectNear(normals[0], glm::normalize(glm::vec3(0, -1, -1)));
  ExpectNear(normals[1], glm::vec3(0, 0, -1));
  ExpectNear(normals[3], glm::vec3(0, -1, 0));
}

TEST(MeshNormals, UntouchedAndDegenerateVerticesGetZero) {
  const std::vector<glm::vec3> vertices{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 5, 5}};
  const std::vector<int> collinear{0, 1, 2};
  // Filled with 7 so that the zeros must have been written by the call. Vertices 0 to 2 lie on a
  // line, where the cross product is zero and normalizing it would give NaN; vertex 3 belongs to
  // no triangle.
  std::vector<glm::vec3> normals(vertices.size(), glm::vec3(7.0f));
  ComputeNormals(vertices, collinear, normals);
  for (const glm::vec3& n : normals) {
    ExpectNear(n, glm::vec3(0.0f));
  }
}

TEST(MeshBounds, CoverEveryVertexAndFollowTriangleAssignment) {
  Mesh box = test::MakeBox(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(0.5f, 1.0f, 2.0f), true);
  ExpectNear(box.bounds().center, glm::vec3(1.0f, 2.0f, 3.0f));
  ExpectNear(box.bounds().extents, glm::vec3(0.5f, 1.0f, 2.0f));

  // Moving vertices alone leaves the bounds stale until triangles are assigned again.
  std::vector<glm::vec3> moved = box.vertices();
  for (glm::vec3& v : moved) {
    v += glm::vec3(10.0f, 0.0f, 0.0f);
  }
  box.SetVertices(moved);
  ExpectNear(box.bounds().center, glm::vec3(1.0f, 2.0f, 3.0f));
  // The same indices are assigned back, so it is the assignment itself that refreshes the bounds,
  // not a change in the list.
  const std::vector<int> triangles = box.triangles();
  box.SetTriangles(triangles);
  ExpectNear(box.bounds().center, glm::vec3(11.0f, 2.0f, 3.0f));
  // The minimum is centre less extents: 11 - 0.5, 2 - 1 and 3 - 2.
  ExpectNear(box.bounds().min(), glm::vec3(10.5f, 1.0f, 1.0f));
}

TEST(MeshVersion, BumpsOnEveryChangeAndOnlyThen) {
  Mesh mesh = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), true);
  std::vector<glm::vec3> vertices = mesh.vertices();
  const std::vector<int> triangles = mesh.triangles();
  std::uint64_t last = mesh.version();
  // Compares with the version at the previous call and then moves the mark, so each check covers
  // just the steps since the last one. Leaving out a check would fold its step into the next.
  auto bumped = [&] {
    const bool result = mesh.version() != last;
    last = mesh.version();
    return result;
  };

  mesh.SetVertices(vertices);
  EXPECT_FALSE(bumped()) << "same vertices";
  mesh.SetTriangles(triangles);
  EXPECT_FALSE(bumped()) << "same triangles";
  // The helper removed the box's normals, so this first calculation does change the mesh.
  mesh.RecalculateNormals();
  EXPECT_TRUE(bumped()) << "first normals";
  mesh.RecalculateNormals();
  EXPECT_FALSE(bumped()) << "normals again";
  mesh.RecalculateBounds();
  EXPECT_FALSE(bumped()) << "bounds again";

  // The vertex has to lie on the +x side for the bounds to change later: moving x from 1 to 1.25
  // widens the box, while a corner at -1 would move inwards and leave its split copies holding the
  // old limit.
  vertices[3].x += 0.25f;
  mesh.SetVertices(vertices);
  EXPECT_TRUE(bumped()) << "one vertex moved";
  mesh.RecalculateNormals();
  EXPECT_TRUE(bumped()) << "normals of a moved vertex";
  // SetVertices left the old bounds in place, so there is still a difference for this call to
  // find.
  mesh.RecalculateBounds();
  EXPECT_TRUE(bumped()) << "bounds of a moved vertex";
  const std::vector<glm::vec2> uv(vertices.size(), glm::vec2(0.5f));
  mesh.SetUV(uv);
  EXPECT_TRUE(bumped()) << "uv";
  mesh.SetUV(uv);
  EXPECT_FALSE(bumped()) << "same uv";
  mesh.Clear();
  EXPECT_TRUE(bumped()) << "clear";
}

TEST(MeshBuffers, RewritingTheSameSizeReusesTheBuffers) {
  Mesh mesh = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), true);
  mesh.RecalculateNormals();
  // The addresses are taken after the normals exist, since their buffer has to be filled before it
  // can be reused.
  const glm::vec3* vertexData = mesh.vertices().data();
  const glm::vec3* normalData = mesh.normals().data();
  const int* indexData = mesh.triangles().data();
  std::vector<glm::vec3> vertices = mesh.vertices();
  std::vector<int> triangles = mesh.triangles();
  for (int frame = 0; frame < 3; ++frame) {
    for (glm::vec3& v : vertices) {
      v *= 1.1f;
    }
    // Flips the winding of the first triangle, so that each round assigns a different index list
    // and is not skipped as unchanged.
    std::swap(triangles[1], triangles[2]);
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.vertices().data(), vertexData);
    EXPECT_EQ(mesh.normals().data(), normalData);
    EXPECT_EQ(mesh.triangles().data(), indexData);
  }
  mesh.Clear();
  // Clearing drops the contents but keeps room for the box's 24 vertices.
  EXPECT_GE(mesh.vertices().capacity(), 24u);
}

TEST(MeshSubMeshes, EachKeepsItsOwnRangeOfTheIndexBuffer) {
  Mesh mesh = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), true);
  mesh.SetSubMeshCount(3);
  const std::vector<int> first{0, 1, 2};
  const std::vector<int> second{4, 5, 6, 4, 6, 7};
  mesh.SetTriangles(first, 0);
  // Slot 1 is skipped on purpose: it must stay an empty range between the two and add nothing to
  // the buffer.
  mesh.SetTriangles(second, 2);
  ASSERT_EQ(mesh.subMeshCount(), 3);
  EXPECT_EQ(std::vector<int>(mesh.GetTriangles(0).begin(), mesh.GetTriangles(0).end()), first);
  EXPECT_TRUE(mesh.GetTriangles(1).empty());
  EXPECT_EQ(std::vector<int>(mesh.GetTriangles(2).begin(), mesh.GetTriangles(2).end()), second);
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 4, 5, 6, 4, 6, 7}));

  // Growing an earlier range moves the later ones along.
  const std::vector<int> longer{8, 9, 10, 8, 10, 11, 0, 1, 2};
  mesh.SetTriangles(longer, 0);
  // Range 0 grows from 3 to 9 indices, so range 2 moves from start 3 to start 9 with its contents
  // unchanged.
  EXPECT_EQ(mesh.subMeshes()[2].start, 9);
  EXPECT_EQ(std::vector<int>(mesh.GetTriangles(2).begin(), mesh.GetTriangles(2).end()), second);

  // Lowering the count also cuts the indices of the dropped submeshes out of the buffer.
  mesh.SetSubMeshCount(1);
  EXPECT_EQ(mesh.triangles(), longer);

  mesh.SetTriangles(second);
  EXPECT_EQ(mesh.subMeshCount(), 1);
  EXPECT_EQ(mesh.subMeshes()[0].count, 6);
}

TEST(MeshTriangles, IndicesOutsideTheVerticesAreRefusedWithALoggedError) {
  Mesh mesh = test::MakeBox(glm::vec3(0.0f), glm::vec3(1.0f), false);
  mesh.name = "box";
  const std::vector<int> before = mesh.triangles();
  LogCapture log;
  // The box has 8 shared corners, so valid indices run from 0 to 7. The lists try one past the
  // end, a negative index, and a length that is not a multiple of three.
  const std::vector<std::vector<int>> bad{{0, 1, 8}, {0, -1, 2}, {0, 1}};
  for (const auto& triangles : bad) {
    mesh.SetTriangles(triangles);
  }
  EXPECT_EQ(mesh.triangles(), before);
  ASSERT_EQ(log.lines().size(), bad.size());
  // The message carries the mesh's name, which is why the test sets one.
  EXPECT_NE(log.lines()[0].find("box"), std::string::npos);
}

}  // namespace
}  // namespace engine
