/*
 * Carves a pencil part by moving the vertices of a tube in a buffer and then writing that buffer
 * into the part's own mesh. Generate builds the tube with its angle tables, while Prepare only
 * copies a template's mesh; carving reads step, turns and radiuses, so these must be filled first.
 * Both Cut overloads map the cutter's points to rings, pull vertices toward the axis through
 * CutSym or CutSide, and pass the result on through UpdateMesh. That step compares buffer and mesh
 * to find the moved rings, which lets RecalculateNormals renew only the normals around them.
 */
#include "crafting/Craftable.h"

#include <algorithm>
#include <cmath>

#include "crafting/Cutter.h"
#include "crafting/Effect.h"
#include "crafting/FaceNormal.h"
#include "crafting/Spiral.h"
#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "game/Game.h"

namespace {

// Shaving sizes vary per shaving so that a row of them does not look stamped.
float ShavingScale() {
  return engine::Random::Range(0.75f, 1.5f);
}

glm::vec3 WorldPoint(const Cutter& cutter, int p) {
  return cutter.transform().TransformPoint(cutter.shape[static_cast<std::size_t>(p)]);
}

}  // namespace

// Inverts the ring placement x = step·(i - 1). With a step of 0.25, a local x of 0.5 gives 2 + 1 =
// ring 3.
int Craftable::GetI(glm::vec3 point) const {
  const glm::vec3 local = transform().InverseTransformPoint(point);
  return engine::RoundToInt(local.x / step) + 1;
}

// Measures the turn from the part's up to world up about +x and scales it to angle indices. The
// final modulo closes the circle: with 8 indices, 350 degrees rounds to 8 and wraps to 0.
int Craftable::GetJ() const {
  float a = engine::SignedAngle(transform().up(), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
  if (a < 0.0f) {
    a += 360.0f;
  }
  return engine::RoundToInt(a / 360.0f * static_cast<float>(count.y)) % count.y;
}

float Craftable::GetRange(int i, int j) const {
  const glm::vec3& v = vertices_[static_cast<std::size_t>(I(i, j))];
  return std::sqrt(v.y * v.y + v.z * v.z);
}

// Works on a fresh copy of the shown mesh, so other holders of the old one keep their shape. The
// copy's index list is unverified, hence the cleared normalsValid_.
void Craftable::SetVertices(std::vector<glm::vec3>&& vertices) {
  const engine::MeshFilter* shown = filter.Get();
  const std::shared_ptr<engine::Mesh>& current =
      shown != nullptr && shown->sharedMesh() ? shown->sharedMesh() : mesh;
  mesh = current ? std::make_shared<engine::Mesh>(*current) : std::make_shared<engine::Mesh>();
  if (engine::MeshFilter* target = filter.Get()) {
    target->SetSharedMesh(mesh);
  }
  vertices_ = std::move(vertices);
  normalsValid_ = false;
  UpdateMesh(true);
}

void Craftable::UpdateMesh(bool force) {
  // Must come before the mesh takes the buffer: afterwards the two are equal and no moved ring
  // could be found.
  MarkMovedRings();
  mesh->SetVertices(vertices_);
  // With recalculateEach at 0 this holds on each call. A value of 2 would defer the normals for
  // two updates and renew them on the third, the moved rings adding up meanwhile.
  if (force || recalculateFrames >= recalculateEach) {
    RecalculateNormals(force);
    recalculateFrames = 0;
  } else {
    ++recalculateFrames;
  }
}

void Craftable::Prepare(const Craftable& basic, bool overrideMaterials) {
  engine::MeshRenderer* renderer = rend.Get();
  const engine::MeshRenderer* basicRenderer = basic.rend.Get();
  if (overrideMaterials && renderer != nullptr && basicRenderer != nullptr) {
    renderer->SetSharedMaterial(basicRenderer->sharedMaterial());
  }
  const engine::MeshFilter* basicFilter = basic.filter.Get();
  const std::shared_ptr<engine::Mesh>& source =
      basicFilter != nullptr && basicFilter->sharedMesh() ? basicFilter->sharedMesh() : basic.mesh;
  // Content whose bodies differ is refused when it loads, so a template of other counts is a
  // wiring mistake: carving would index this part's rings past the copied buffer.
  ENGINE_ASSERT(
      !source || source->vertices().size() == static_cast<std::size_t>(verticesCount()),
      "Craftable::Prepare: the template part's mesh does not hold this part's rings "
      "(count.x × count.y); every body a pencil can take its meshes from needs its counts");
  mesh = source ? std::make_shared<engine::Mesh>(*source) : std::make_shared<engine::Mesh>();
  if (engine::MeshFilter* shown = filter.Get()) {
    shown->SetSharedMesh(mesh);
  }
  // The buffer starts equal to the copied mesh, so the next update sees just the edits made after
  // this. Without a source both are empty.
  vertices_ = mesh->vertices();
  normalsValid_ = false;
  // A range left from the previous mesh means nothing for the new one. The slots below are emptied
  // without a Throw, unlike in StopCut.
  dirtyLow_ = 1;
  dirtyHigh_ = 0;
  spirals = {};
}

void Craftable::Generate() {
  // Rings 2 to count.x - 2 divide the length, the last landing on size.x: with 11 rings and a
  // length of 2, step is 0.25 and ring 9 lies at 0.25·8 = 2.
  step = size.x / static_cast<float>(count.x - 3);
  turn = 360.0f / static_cast<float>(count.y);
  const auto angles = static_cast<std::size_t>(count.y);
  turns.resize(angles);
  radiuses.resize(angles);
  for (int j = 0; j < count.y; ++j) {
    turns[static_cast<std::size_t>(j)] = engine::Euler(static_cast<float>(j) * turn, 0.0f, 0.0f);
    radiuses[static_cast<std::size_t>(j)] =
        turns[static_cast<std::size_t>(j)] * glm::vec3(0, -1, 0);
  }
  vertices_.assign(static_cast<std::size_t>(verticesCount()), glm::vec3(0.0f));
  // Needs the turns and the sized buffer from above, as it writes by index and rotates each vertex
  // by its turn.
  Default();

  const int X = count.x;
  const int Y = count.y;
  std::vector<int> triangles;
  triangles.reserve(static_cast<std::size_t>(6 * (X - 1) * Y));
  // TubeTopology checks this exact order and RecalculateNormals derives face numbers from it, so
  // all three must change together. The modulo joins the last angle index back to index 0, closing
  // the tube.
  for (int k = 0; k < X - 1; ++k) {
    for (int l = 0; l < Y; ++l) {
      const int n = (l + 1) % Y;
      triangles.insert(triangles.end(), {l * X + k, n * X + k + 1, l * X + k + 1});
      triangles.insert(triangles.end(), {l * X + k, n * X + k, n * X + k + 1});
    }
  }
  mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices_);
  mesh->SetTriangles(triangles);
  mesh->MarkDynamic();
  mesh->RecalculateBounds();
  normalsValid_ = false;
  RecalculateNormals(true);
}

void Craftable::Default() {
  const float start = -bottom * size.x;
  // Each cap centre is stored once per angle index, all at the same point. It shares its x with
  // the neighbouring rim, which makes the cap flat.
  for (int j = 0; j < count.y; ++j) {
    const auto J = static_cast<std::size_t>(j);
    // The shift turns the cross-section against the vertex grid: index 6 of 8 with a shift of 90
    // degrees samples the curve at 0.75 + 0.25 = 1.
    const float t = static_cast<float>(j) / static_cast<float>(count.y) + shiftAngle / 360.0f;
    const float r = size.y * shape.Evaluate(t);
    vertices_[static_cast<std::size_t>(I(0, j))] = glm::vec3(start, 0.0f, 0.0f);
    vertices_[static_cast<std::size_t>(I(1, j))] = turns[J] * glm::vec3(start, -r, 0.0f);
    vertices_[static_cast<std::size_t>(I(count.x - 1, j))] = glm::vec3(size.x, 0.0f, 0.0f);
  }
  for (int i = 2; i <= count.x - 2; ++i) {
    for (int j = 0; j < count.y; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(count.y) + shiftAngle / 360.0f;
      const float r = size.y * shape.Evaluate(t);
      vertices_[static_cast<std::size_t>(I(i, j))] =
          turns[static_cast<std::size_t>(j)] *
          glm::vec3(step * static_cast<float>(i - 1), -r, 0.0f);
    }
  }
  normalsValid_ = false;
}

float Craftable::WorldHeight(const glm::vec3& local) const {
  return transform().TransformPoint(local).y;
}

void Craftable::MarkMovedRings() {
  const std::vector<glm::vec3>& shown = mesh->vertices();
  // A buffer that does not hold the part's rings (other counts than the vertices were made with)
  // gets its normals recomputed whole instead of being read past its end.
  if (shown.size() != vertices_.size() ||
      static_cast<std::size_t>(count.x) * static_cast<std::size_t>(count.y) > shown.size()) {
    normalsValid_ = false;
    return;
  }
  // The mesh still holds the positions of the last update, so whoever edited the buffer (carving
  // or a caller through GetVertices) the rings that differ are the ones whose faces moved.
  const int X = count.x;
  // An empty range becomes X and -1, so that the first differing ring sets both ends. Otherwise
  // only rings outside the pending range are compared, since those inside are due already: pending
  // 4 to 5 with changes at 3 and 7 becomes 3 to 7.
  int low = dirtyLow_ > dirtyHigh_ ? X : std::clamp(dirtyLow_, 0, X);
  int high = dirtyLow_ > dirtyHigh_ ? -1 : std::clamp(dirtyHigh_, -1, X - 1);
  for (int j = 0; j < count.y; ++j) {
    const glm::vec3* now = vertices_.data() + j * X;
    const glm::vec3* before = shown.data() + j * X;
    for (int i = 0; i < low; ++i) {
      if (now[i] != before[i]) {
        low = i;
        break;
      }
    }
    for (int i = X - 1; i > high; --i) {
      if (now[i] != before[i]) {
        high = i;
        break;
      }
    }
  }
  if (low <= high) {
    dirtyLow_ = low;
    dirtyHigh_ = high;
  }
}

// Tests the one vertex (i, j), which callers choose as the one facing down, and then trims the
// whole ring. A vertex above the edge point is out of reach, and one at most 0.01 above it counts
// as a touch that moves nothing.
float Craftable::CutSym(glm::vec3 point, int i, int j) {
  const glm::vec3& v = vertices_[static_cast<std::size_t>(I(i, j))];
  if (OnAxis(v)) {
    return 0.0f;
  }
  const float a = WorldHeight(v);
  if (a > point.y + 0.01f) {
    return 0.0f;
  }
  if (a >= point.y) {
    return 0.04f;
  }
  const float depth = point.y - a;
  const float rel = point.y - transform().position().y;
  // The new radius is the edge's distance below the part's origin, or 0 within minRadius. With the
  // origin at height 0 and minRadius 0.1, an edge at -0.6 leaves radius 0.6, while one at -0.05
  // collapses the ring onto the axis.
  const float r = rel < -minRadius ? -rel : 0.0f;
  const float x = step * static_cast<float>(i - 1);
  for (int k = 0; k < count.y; ++k) {
    glm::vec3& w = vertices_[static_cast<std::size_t>(I(i, k))];
    // Vertices already inside the new radius stay, so flats cut earlier survive until the turning
    // cut reaches them.
    if (w.y * w.y + w.z * w.z > r * r) {
      w = turns[static_cast<std::size_t>(k)] * glm::vec3(x, -r, 0.0f);
    }
  }
  return depth;
}

float Craftable::CutSide(glm::vec3 point, int i, int j, int currentJ) {
  glm::vec3& v = vertices_[static_cast<std::size_t>(I(i, j))];
  if (OnAxis(v)) {
    return 0.0f;
  }
  const float b = WorldHeight(v);
  if (b >= point.y) {
    return 0.0f;
  }
  const float depth = point.y - b;
  // The collapse limit lies at or below the axis: minRadius 0.2 gives -0.05, while 0.1 gives 0, so
  // there the edge must reach the axis itself.
  if (point.y - transform().position().y >= std::min(0.15f - minRadius, 0.0f)) {
    v = glm::vec3(step * static_cast<float>(i - 1), 0.0f, 0.0f);
  } else {
    // The y of the direction relative to the downward index, -1 straight down and nearer 0 to the
    // sides. Dividing by it turns a vertical depth into a move along the radius: 60 degrees off,
    // facing is -0.5, so a depth of 0.1 moves the vertex 0.2 inward and raises it by 0.1.
    const float facing = radiuses[static_cast<std::size_t>((j - currentJ + count.y) % count.y)].y;
    const float move = depth / facing;
    // Near a side vertex `facing` tends to 0 and the move toward the axis without bound; a part
    // standing a little off a grid angle can then have such a vertex below the edge point. No
    // vertex is meant to go past the axis, so a longer move ends on it.
    if (move < -std::sqrt(v.y * v.y + v.z * v.z)) {
      v = glm::vec3(v.x, 0.0f, 0.0f);
    } else {
      v += radiuses[static_cast<std::size_t>(j)] * depth / facing;
    }
  }
  return depth;
}

float Craftable::Cut(const Cutter& cutter, float turned) {
  float width = 0.0f;
  const bool turning = cutter.mode == CutterMode::Turn;
  const float height = transform().position().y;
  // Skips the carving while the cutter is 0.5 or more below the nominal radius. Growing shavings
  // are still moved further down.
  if (cutter.transform().position().y > height - size.y - 0.5f && cutter.count > 0) {
    const int b = GetI(WorldPoint(cutter, 0));
    const int currentJ = GetJ();
    float carved = 0.0f;
    std::size_t e = 0;
    int first = -1;
    int last = -1;
    float total = 0.0f;
    for (int p = 0; p < cutter.count; ++p) {
      // An edge closes the run of points before it: with edges 4 and 9, points 0 to 3 feed slot 0
      // and points 4 to 8 feed slot 1. The list must ascend, because only the next edge is
      // compared.
      if (turning && e < cutter.edges.size() && p == cutter.edges[e]) {
        // A run needs two different points, which also keeps the divisor in UpdateShaving above
        // zero.
        if (last > first) {
          UpdateShaving(cutter, static_cast<int>(e), first, last, total);
        }
        ++e;
        first = -1;
        last = -1;
        total = 0.0f;
      }
      // Each cutter point is taken to lie one ring after the previous, so the shape must be spaced
      // by step along x. GetI does not clamp, so the range test below keeps the index within the
      // carvable rings.
      const int f = b + p;
      if (f < 3 || f > count.x - 2) {
        continue;
      }
      const glm::vec3 q = WorldPoint(cutter, p);
      if (!turning) {
        float side = CutSide(q, f, currentJ, currentJ);
        // Works outward from the downward vertex to a quarter turn on both sides. Width grows by
        // one step per pair that was cut, so it reflects how far the cut spreads around the part
        // too; the middle vertex alone adds depth but no width.
        for (int k = 0; k < count.y / 4; ++k) {
          const float s1 = CutSide(q, f, (currentJ + count.y + k + 1) % count.y, currentJ);
          const float s2 = CutSide(q, f, (currentJ - k - 1 + count.y) % count.y, currentJ);
          if (s1 + s2 > 0.0f) {
            side += s1 + s2;
            width += step;
          }
        }
        // Depth builds up across points and frames. At a limit of 0.25, a stored 0.2 plus a cut of
        // 0.1 gives one puff and carries 0.05 over.
        dustMove += side;
        if (dustMove > dustMoveMax) {
          if (Effect* effects = effect.Get()) {
            effects->Dust(type, q, step * static_cast<float>(f - 1));
          }
          dustMove -= dustMoveMax;
        }
        carved += side;
      } else {
        const float g = CutSym(q, f, currentJ);
        if (g > 0.0f) {
          width += step;
          total += g;
          last = p;
          if (first < 0) {
            first = p;
          }
        }
        carved += g;
      }
    }
    // A mere touch also gets here and vibrates; no ring has moved then, so the normals pass has
    // nothing new to do.
    if (carved > 0.0f) {
      if (Effect* effects = effect.Get()) {
        effects->LightVibro();
      }
      UpdateMesh(false);
    }
  }
  // Runs even when nothing was cut this frame, so shavings whose cut has ended can still be
  // thrown.
  if (turning) {
    MoveShavings(turned);
  }
  return width;
}

void Craftable::UpdateShaving(const Cutter& cutter, int e, int first, int last, float total) {
  const glm::vec3 left = WorldPoint(cutter, first);
  const glm::vec3 right = WorldPoint(cutter, last);
  // The mean depth per gap between points sets the thickness: a total of 0.3 over points 2 to 5
  // gives 0.1.
  const float height = engine::Clamp(total / static_cast<float>(last - first), 0.01f, 0.2f);
  engine::Ref<Spiral>& slot = spirals[static_cast<std::size_t>(e)];
  if (Spiral* growing = slot.Get()) {
    growing->UpdateCut(left, right, height, false);
    return;
  }
  const Game* owner = game();
  const Spiral* prefab = owner != nullptr ? owner->spiralPrefab.Get() : nullptr;
  if (prefab == nullptr || static_cast<std::size_t>(e) >= cutter.directions.size()) {
    return;
  }
  Spiral& created = engine::Instantiate(*prefab);
  const engine::MeshRenderer* renderer = rend.Get();
  // Two separate draws let radius and length vary independently. Keeping them in locals fixes
  // their order, which C++ leaves open between call arguments.
  const float u1 = ShavingScale();
  const float u2 = ShavingScale();
  created.Initialize(cutter.directions[static_cast<std::size_t>(e)], spiralRadius * u1,
                     spiralLenght * u2, spiralFactor, (left + right) / 2.0f,
                     renderer != nullptr ? renderer->sharedMaterial() : nullptr);
  created.UpdateCut(left, right, height, true);
  slot = created;
}

void Craftable::MoveShavings(float turned) {
  const glm::vec3 center = transform().position();
  for (engine::Ref<Spiral>& slot : spirals) {
    Spiral* growing = slot.Get();
    if (growing == nullptr) {
      continue;
    }
    // A shaving that reports false is let go and its slot freed, so the next cut at that edge
    // starts a new one.
    if (!growing->Move(center, turned)) {
      growing->Throw();
      slot = nullptr;
    }
  }
}

// Carves without shavings, dust, vibration or a width. It leaves the part, and for flat cutters
// its parent, at identity local rotation whatever they had before.
void Craftable::Cut(const Cutter& cutter) {
  if (cutter.mode == CutterMode::Turn) {
    const int b = GetI(WorldPoint(cutter, 0));
    const int currentJ = GetJ();
    for (int p = 0; p < cutter.count; ++p) {
      const int f = b + p;
      if (InRange(f)) {
        // One angle index is enough, as CutSym trims the full ring.
        CutSym(WorldPoint(cutter, p), f, currentJ);
      }
    }
  } else {
    const int sides = cutter.sides();
    engine::Transform* parent = transform().parent();
    if (parent != nullptr) {
      // Takes the cutter's own angles off the parent, so the faces cut below are offset by the
      // cutter's tilt.
      parent->SetLocalEulerAngles(parent->localEulerAngles() -
                                  cutter.transform().localEulerAngles());
    }
    const auto faces = static_cast<float>(static_cast<int>(cutter.mode));
    for (int a = 0; a < sides; ++a) {
      // a·360 is divided as a whole: a·(360 / faces) rounds differently for seven faces.
      transform().SetLocalEulerAngles(
          glm::vec3(static_cast<float>(a) * 360.0f / faces, 0.0f, 0.0f));
      const int b = GetI(WorldPoint(cutter, 0));
      // Has to be read again for each side, because the part has just been turned. With six faces,
      // 12 angle indices and no other rotation, side 1 stands at 60 degrees and index 10 faces
      // down.
      const int currentJ = GetJ();
      for (int p = 0; p < cutter.count; ++p) {
        const int f = b + p;
        if (!InRange(f)) {
          continue;
        }
        const glm::vec3 q = WorldPoint(cutter, p);
        // Starting at -1 makes the first pass hit the downward vertex through both calls; later
        // passes spread out to a quarter turn. The double visit does not matter here, as the
        // depths are not summed.
        for (int m = -1; m < count.y / 4; ++m) {
          CutSide(q, f, (currentJ + count.y + m + 1) % count.y, currentJ);
          CutSide(q, f, (currentJ - m - 1 + count.y) % count.y, currentJ);
        }
      }
    }
    if (parent != nullptr) {
      parent->SetLocalRotation(glm::identity<glm::quat>());
    }
  }
  transform().SetLocalRotation(glm::identity<glm::quat>());
  UpdateMesh(true);
}

void Craftable::StopCut() {
  for (engine::Ref<Spiral>& slot : spirals) {
    if (Spiral* growing = slot.Get()) {
      growing->Throw();
    }
    slot = nullptr;
  }
}

float Craftable::ComputeDelta(const engine::Mesh& targetMesh) const {
  const std::vector<glm::vec3>& target = targetMesh.vertices();
  // The minimum of 4 vertices per ring keeps this above zero, without which the loop would not
  // advance. With 12 vertices the samples are 0, 3, 6 and 9; with 10 the stride is 2 and gives
  // five.
  const int stride = count.y / 4;
  float delta = 0.0f;
  for (int i = 0; i < count.x; ++i) {
    for (int j = 0; j < count.y; j += stride) {
      const auto index = static_cast<std::size_t>(I(i, j));
      if (index >= target.size() || index >= vertices_.size()) {
        continue;
      }
      const glm::vec3& v = vertices_[index];
      const glm::vec3& t = target[index];
      // Compares the local cross-section only, not x. A difference of 0.7 counts as 0.5, so a few
      // badly cut spots cannot outweigh the rest.
      delta += engine::Clamp(std::abs(v.y - t.y) + std::abs(v.z - t.z), 0.0f, 0.5f);
    }
  }
  return delta;
}

glm::vec3 Craftable::Slice(glm::vec3 point) {
  const glm::vec3 local = transform().InverseTransformPoint(point);
  // The lower limit spares the bottom cap and its rim, the upper one the centre of the top cap.
  const int b = engine::Clamp(engine::RoundToInt(local.x / step) + 1, 2, count.x - 2);
  // One step beyond the ring's usual place, so the cone's tip meets the plane of the next ring.
  // With a step of 0.25, a local x of 0.6 picks ring 3 and moves it from 0.5 to 0.75.
  const float x = step * static_cast<float>(b);
  for (int j = 0; j < count.y; ++j) {
    vertices_[static_cast<std::size_t>(I(b, j))] = glm::vec3(x, 0.0f, 0.0f);
  }
  UpdateMesh(true);
  return transform().TransformPoint(glm::vec3(x, local.y, local.z));
}

bool Craftable::TubeTopology() const {
  const int X = count.x;
  const int Y = count.y;
  const std::vector<int>& triangles = mesh->triangles();
  // The sizes are checked first so that the walk below cannot run past the triangle list.
  if (static_cast<int>(mesh->vertices().size()) != X * Y ||
      static_cast<int>(triangles.size()) != 6 * (X - 1) * Y) {
    return false;
  }
  std::size_t t = 0;
  for (int k = 0; k < X - 1; ++k) {
    for (int l = 0; l < Y; ++l) {
      const int n = (l + 1) % Y;
      const int expected[6] = {l * X + k, n * X + k + 1, l * X + k + 1,
                               l * X + k, n * X + k,     n * X + k + 1};
      for (int index : expected) {
        if (triangles[t++] != index) {
          return false;
        }
      }
    }
  }
  return true;
}

void Craftable::RecalculateNormals(bool all) {
  const int X = count.x;
  const int Y = count.y;
  // The index list is verified only while the flag is down, so code that replaces the mesh has to
  // clear it. A foreign list leaves it down, and each recalculation then goes through the engine's
  // own.
  if (!normalsValid_) {
    if (!TubeTopology()) {
      mesh->RecalculateNormals();
      dirtyLow_ = 1;
      dirtyHigh_ = 0;
      return;
    }
    all = true;
  }
  int low = 0;
  int high = X - 1;
  if (!all) {
    if (dirtyLow_ > dirtyHigh_) {
      return;
    }
    // A moved ring changes the faces on both sides of it, and so its neighbours' normals. Moving
    // rings 4 to 5 renews normals 3 to 6; ring 3 also sums quad 2, whose faces come unchanged from
    // the cache.
    low = std::max(dirtyLow_ - 1, 0);
    high = std::min(dirtyHigh_ + 1, X - 1);
  }
  dirtyLow_ = 1;
  dirtyHigh_ = 0;
  const auto faces = static_cast<std::size_t>(2 * (X - 1) * Y);
  // Resizing to the same size keeps the stored faces, which a partial update relies on.
  faceNormals_.resize(faces);
  faceArea_.resize(faces);
  normals_.resize(vertices_.size());

  // Quad (k, l) spans rings k, k + 1 and angle indices l, l + 1; its two triangles are faces
  // 2·(k·Y + l) and 2·(k·Y + l) + 1, the order of the index list. Ring i moves the quads of
  // k = i - 1 and k = i.
  const int quadHigh = std::min(high, X - 2);
  for (int l = 0; l < Y; ++l) {
    const int n = (l + 1) % Y;
    const glm::vec3* rowL = vertices_.data() + l * X;
    const glm::vec3* rowN = vertices_.data() + n * X;
    for (int k = low; k <= quadHigh; ++k) {
      const auto f = static_cast<std::size_t>(2 * (k * Y + l));
      FaceNormal(rowL[k], rowN[k + 1], rowL[k + 1], faceNormals_[f], faceArea_[f]);
      FaceNormal(rowL[k], rowN[k], rowN[k + 1], faceNormals_[f + 1], faceArea_[f + 1]);
    }
  }

  // Each vertex sums its six faces in index-list order, skipping those without area, exactly as
  // a pass over the index list adds them.
  const auto add = [this](glm::vec3& sum, int face) {
    const auto f = static_cast<std::size_t>(face);
    if (faceArea_[f]) {
      sum += faceNormals_[f];
    }
  };
  for (int j = 0; j < Y; ++j) {
    const int jm = (j - 1 + Y) % Y;
    for (int i = low; i <= high; ++i) {
      glm::vec3 sum(0.0f);
      // The end rings have quads on one side only and sum three faces.
      if (i >= 1) {
        const int below = 2 * ((i - 1) * Y);
        // Float sums depend on order, so index 0 needs its own: its previous column is the last
        // one and has the higher face numbers. With 10 vertices per ring, ring 3 adds faces 46,
        // 47, 48 at index 4, but 40, 58, 59 at index 0.
        if (j >= 1) {
          add(sum, below + 2 * jm);
          add(sum, below + 2 * jm + 1);
          add(sum, below + 2 * j);
        } else {
          add(sum, below + 2 * j);
          add(sum, below + 2 * jm);
          add(sum, below + 2 * jm + 1);
        }
      }
      if (i <= X - 2) {
        const int own = 2 * (i * Y);
        if (j >= 1) {
          add(sum, own + 2 * jm + 1);
          add(sum, own + 2 * j);
          add(sum, own + 2 * j + 1);
        } else {
          add(sum, own + 2 * j);
          add(sum, own + 2 * j + 1);
          add(sum, own + 2 * jm + 1);
        }
      }
      const float length = glm::length(sum);
      // Where the faces have no area or cancel out, as on rings collapsed to the axis, the normal
      // becomes zero instead of a division by zero.
      normals_[static_cast<std::size_t>(I(i, j))] = length > 0.0f ? sum / length : glm::vec3(0.0f);
    }
  }
  normalsValid_ = true;
  mesh->SetNormals(normals_);
}
