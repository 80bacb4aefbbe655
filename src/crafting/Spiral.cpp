/*
 * Grows a strip mesh behind a moving cut, then turns it into a falling physics body. Initialize
 * sizes the buffers and places the start. After that UpdateCut supplies the smoothed cut ends, and
 * Move rolls the root, writes the current column and refreshes the normals around it; once Move
 * returns false, Throw finishes the strip. All of them share the vertex array and the index of the
 * column being written, so Initialize must come first, and the first UpdateCut should be forced.
 */
#include "crafting/Spiral.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "crafting/FaceNormal.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr int kRows = 8;
// The strip grows inside this box about its frame's origin, so its bounds never need a pass.
constexpr float kBoundsSize = 5.0f;

}  // namespace

void Spiral::Initialize(glm::vec3 direction_, float radius_, float lenght, float factor_,
                        glm::vec3 position, std::shared_ptr<engine::Material> material) {
  direction = direction_;
  radius = radius_;
  // One column covers a sixteenth of the starting coil's circumference, so the radius must be
  // above zero. Radius 0.5 gives a step of about 0.196, and a length of 3 then gives 15 columns.
  step = radius * 6.2831855f * 0.0625f;
  // Move writes the column after the current one; a strip of fewer than 2 columns has none.
  count = std::max(engine::RoundToInt(lenght / step), 2);
  factor = factor_;

  transform().SetPosition(position + direction * radius);
  engine::MeshRenderer* renderer = rend.Get();
  engine::Transform& frame = renderer->transform();
  if (const Pencil* current = pencil.Get()) {
    // Done after the root is placed, because moving the parent carries this child along, and
    // before the start point is converted into the frame.
    frame.SetPosition(current->transform().position());
  }
  renderer->SetSharedMaterial(std::move(material));

  CreateMesh();
  const glm::vec3 start = frame.InverseTransformPoint(position);
  for (int r = 0; r < kRows; ++r) {
    // CreateMesh zeroes the vertices, so the start can only be written after it. The mesh itself
    // receives these values with the first Move.
    vertices[static_cast<std::size_t>(I(0, r))] = start;
  }
  index = 1;
}

void Spiral::CreateMesh() {
  vertices.assign(static_cast<std::size_t>(kRows * count), glm::vec3(0.0f));
  triangles_.clear();
  // Seven row pairs times two triangles of three indices make 42 per column gap. With 3 columns
  // that is 84 indices, and the first face is (0, 1, 4), (0, 4, 3).
  triangles_.reserve(static_cast<std::size_t>(42 * (count - 1)));
  for (int i = 0; i < kRows - 1; ++i) {
    for (int k = 0; k < count - 1; ++k) {
      const int a = k + i * count;
      const int b = k + (i + 1) * count;
      triangles_.insert(triangles_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }

  const auto faces = triangles_.size() / 3;
  faceNormals_.assign(faces, glm::vec3(0.0f));
  faceArea_.assign(faces, 0);
  normals_.assign(vertices.size(), glm::vec3(0.0f));
  normalsValid_ = false;

  mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Spiral";
  // Assigning triangles fits the bounds to the vertices present, and later vertex writes keep
  // them; two opposite corners of the box in place of the first vertices fix the box for good.
  const float half = kBoundsSize * 0.5f;
  vertices[0] = glm::vec3(-half);
  vertices[1] = glm::vec3(half);
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles_);
  vertices[0] = vertices[1] = glm::vec3(0.0f);
  mesh->SetVertices(vertices);
  mesh->MarkDynamic();
  filter.Get()->SetSharedMesh(mesh);
}

void Spiral::RefreshNormals(int first, int last) {
  first = std::max(first, 0);
  // Faces join neighbouring columns, so the last one is count − 2.
  last = std::min(last, count - 2);
  // Triangles 2·(i·(count − 1) + k) and the next one make face k of row pair i.
  const auto triangle = [this](int pair, int k, int half) {
    return static_cast<std::size_t>(2 * (pair * (count - 1) + k) + half);
  };
  for (int pair = 0; pair < kRows - 1; ++pair) {
    for (int k = first; k <= last; ++k) {
      for (int half = 0; half < 2; ++half) {
        const std::size_t t = triangle(pair, k, half);
        const glm::vec3& a = vertices[static_cast<std::size_t>(triangles_[3 * t])];
        const glm::vec3& b = vertices[static_cast<std::size_t>(triangles_[3 * t + 1])];
        const glm::vec3& c = vertices[static_cast<std::size_t>(triangles_[3 * t + 2])];
        FaceNormal(a, b, c, faceNormals_[t], faceArea_[t]);
      }
    }
  }

  const int lastColumn = std::min(last + 1, count - 1);
  for (int row = 0; row < kRows; ++row) {
    // The first column also sums the face to its left, which was not recomputed above. Its stored
    // normal still holds because Move left both of its columns alone, provided one full pass has
    // filled the cache.
    for (int c = first; c <= lastColumn; ++c) {
      glm::vec3 sum(0.0f);
      const auto add = [&](std::size_t t) {
        // Rows 1 and 2, 3 and 4, and 5 and 6 repeat the same corner, so the faces between them
        // have no area. Skipping them keeps the normals of adjoining sides apart and the edges
        // sharp.
        if (faceArea_[t] != 0) {
          sum += faceNormals_[t];
        }
      };
      // The vertex is the lower row of pair row − 1 and the upper row of pair row; the
      // triangles of the left face come before those of the right one.
      if (row >= 1) {
        if (c >= 1) {
          add(triangle(row - 1, c - 1, 0));
          add(triangle(row - 1, c - 1, 1));
        }
        // Here the vertex is corner b of the face, which only the second triangle uses; in the
        // left face of the next pair it is a + 1, used by the first alone.
        if (c <= count - 2) {
          add(triangle(row - 1, c, 1));
        }
      }
      if (row <= kRows - 2) {
        if (c >= 1) {
          add(triangle(row, c - 1, 0));
        }
        if (c <= count - 2) {
          add(triangle(row, c, 0));
          add(triangle(row, c, 1));
        }
      }
      // Vertices of columns not yet written touch only faces without area; they get a zero normal
      // instead of a division by zero.
      const float length = glm::length(sum);
      normals_[static_cast<std::size_t>(I(c, row))] =
          length > 0.0f ? sum / length : glm::vec3(0.0f);
    }
  }
}

void Spiral::UpdateCut(glm::vec3 left, glm::vec3 right, float height, bool force) {
  lastCutTime = engine::Time::time();
  // The stored ends start at the world origin, so an unforced first call would creep from there by
  // 0.1 per call instead of starting at the cut.
  if (force) {
    lastLeft = left;
    lastRight = right;
    lastHeight = height;
    return;
  }
  lastLeft = engine::MoveTowards(lastLeft, left, sliceStep);
  lastRight = engine::MoveTowards(lastRight, right, sliceStep);
  lastHeight = engine::MoveTowards(lastHeight, height, sliceStep);
}

bool Spiral::Move(glm::vec3 center, float turn) {
  const glm::vec3 middle = (lastLeft + lastRight) / 2.0f;
  const float dy = center.y - middle.y;
  const float dz = center.z - middle.z;
  const float m = std::sqrt(dy * dy + dz * dz);
  // The peeled arc, m times the turn in radians, scaled by the growth factor. With m = 2, a turn
  // of 9 degrees and factor 0.1, the arc is 0.314 and the coil grows by 0.031.
  const float advance = turn / 180.0f * 3.1415927f * m * factor;

  engine::Transform& self = transform();
  self.SetPosition(self.position() + direction * advance);
  // Rolls by arc length over the mean of the old and new radius, so radius must still hold the old
  // value here. Continuing the example from radius 0.5, 18 / 0.516 gives about 35 degrees.
  self.Rotate(glm::vec3(-(m * turn) / (advance * 0.5f + radius), 0.0f, 0.0f), engine::Space::Self);
  radius += advance;

  const engine::Transform& frame = rend.Get()->transform();
  const glm::vec3 down(0.0f, lastHeight, 0.0f);
  // Converted only after the root has moved and rolled, since the child frame moves with it.
  const glm::vec3 l = frame.InverseTransformPoint(lastLeft);
  const glm::vec3 r = frame.InverseTransformPoint(lastRight);
  const glm::vec3 ld = frame.InverseTransformPoint(lastLeft - down);
  const glm::vec3 rd = frame.InverseTransformPoint(lastRight - down);
  const glm::vec3 column[kRows] = {rd, ld, ld, l, l, r, r, rd};
  for (int row = 0; row < kRows; ++row) {
    vertices[static_cast<std::size_t>(I(index, row))] = column[row];
  }
  const int closing = std::clamp(index + 1, 0, count - 1);
  const glm::vec3 end = (l + r) / 2.0f;
  for (int row = 0; row < kRows; ++row) {
    // Later columns still lie at the frame's origin, but a face between two columns that are each
    // a single point has no area, so no sheet stretches back there.
    vertices[static_cast<std::size_t>(I(closing, row))] = end;
  }

  mesh->SetVertices(vertices);
  if (normalsValid_) {
    // Columns index and closing were rewritten, which changes the faces from index − 1 up to
    // closing.
    RefreshNormals(index - 1, closing);
  } else {
    RefreshNormals(0, count - 2);
    normalsValid_ = true;
  }
  mesh->SetNormals(normals_);

  // The second point is row 0 of the previous column. Until the right end is more than one step
  // from it, the next Move overwrites the same column.
  if (glm::distance(r, vertices[static_cast<std::size_t>(index - 1)]) > step) {
    ++index;
  }
  if (closing >= count - 1) {
    return false;
  }
  return engine::Time::time() - lastCutTime < throwTimer;
}

void Spiral::Throw() {
  if (index == 1) {
    engine::Destroy(gameObject());
    return;
  }
  // Collapses the unused columns onto the strip's end; left at the origin, they would stretch the
  // recalculated bounds and the collider's mesh.
  const glm::vec3 tip = vertices[static_cast<std::size_t>(index)];
  for (int c = index + 1; c < count; ++c) {
    for (int row = 0; row < kRows; ++row) {
      vertices[static_cast<std::size_t>(I(c, row))] = tip;
    }
  }
  mesh->SetVertices(vertices);
  mesh->RecalculateBounds();
  // The collider gets its shape only now that the strip has stopped changing, and before the body
  // becomes dynamic.
  coll.Get()->SetSharedMesh(mesh);
  engine::Rigidbody* rigidbody = body.Get();
  rigidbody->SetIsKinematic(false);
  rigidbody->SetVelocity(direction);
  engine::Destroy(gameObject(), 3.0f);
}
