#include "engine/geometry/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Log.h"
#include "engine/geometry/Triangulation.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

std::uint64_t PairKey(int a, int b) {
  return (std::uint64_t{static_cast<std::uint32_t>(a)} << 32) | static_cast<std::uint32_t>(b);
}

struct PositionHash {
  std::size_t operator()(const glm::vec3& p) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 3; ++i) {
      h = (h ^ std::bit_cast<std::uint32_t>(p[i])) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};

// A corner of a clipped triangle: the original vertex a (b == a), or the point where the edge
// (a, b) crosses the plane. cut is the corner's cut point when it lies on the plane, else -1.
struct Corner {
  int a = 0;
  int b = 0;
  int cut = -1;
};

// One side's new mesh while it is assembled.
struct Piece {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<int> remap;                            // original vertex -> piece vertex, or -1
  std::unordered_map<std::uint64_t, int> crossings;  // original edge (low, high) -> piece vertex
  std::vector<std::vector<int>> subMeshes;           // the original's, then the cut face
  std::vector<std::pair<int, int>> planeEdges;       // directed sides lying in the plane

  bool Empty() const {
    return std::all_of(subMeshes.begin(), subMeshes.end(),
                       [](const std::vector<int>& t) { return t.empty(); });
  }
};

class Slicer {
 public:
  Slicer(const Mesh& source, glm::vec3 point, glm::vec3 normal)
      : source_(source),
        positions_(source.vertices()),
        hasNormals_(source.normals().size() == positions_.size()),
        hasUV_(source.uv().size() == positions_.size()),
        normal_(normal) {
    const Bounds bounds = ComputeBounds(positions_);
    const float size = std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z}) * 2.0f;
    // Loose enough for a plane carried through a world matrix and back, tight enough to stay far
    // below any feature of a mesh of this size.
    const float tolerance = 1e-5f * std::max(size, 1.0f);
    distances_.resize(positions_.size());
    sides_.resize(positions_.size());
    welded_.resize(positions_.size());
    std::unordered_map<glm::vec3, int, PositionHash> weld;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
      const float d = glm::dot(normal, positions_[i] - point);
      distances_[i] = d;
      sides_[i] = d > tolerance ? 1 : (d < -tolerance ? -1 : 0);
      // Adding zero turns -0 into +0 so that both weld together.
      const glm::vec3 key = positions_[i] + glm::vec3(0.0f);
      welded_[i] = weld.try_emplace(key, static_cast<int>(weld.size())).first->second;
    }
    for (Piece* piece : {&lower_, &upper_}) {
      piece->remap.assign(positions_.size(), -1);
      piece->subMeshes.resize(static_cast<std::size_t>(source.subMeshCount()) + 1);
    }
  }

  bool Straddles() const {
    const bool below = std::find(sides_.begin(), sides_.end(), -1) != sides_.end();
    const bool above = std::find(sides_.begin(), sides_.end(), 1) != sides_.end();
    return below && above;
  }

  void CutTriangles() {
    for (int s = 0; s < source_.subMeshCount(); ++s) {
      const std::span<const int> triangles = source_.GetTriangles(s);
      for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        CutTriangle({triangles[t], triangles[t + 1], triangles[t + 2]}, s);
      }
    }
  }

  std::optional<MeshSlices> Finish() {
    const glm::vec3 e1 = Perpendicular(normal_);
    const glm::vec3 e2 = glm::cross(normal_, e1);
    // cross(e1, e2) = normal: loops wound counter-clockwise in (e1, e2) face along the normal.
    Cap(lower_, normal_, e1, e2);
    Cap(upper_, -normal_, e2, e1);
    if (lower_.Empty() || upper_.Empty()) {
      return std::nullopt;
    }
    return MeshSlices{Build(lower_), Build(upper_)};
  }

 private:
  static glm::vec3 Perpendicular(glm::vec3 n) {
    const glm::vec3 axis = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(axis, n));
  }

  void CutTriangle(std::array<int, 3> v, int subMesh) {
    const std::array<int, 3> side{sides_[v[0]], sides_[v[1]], sides_[v[2]]};
    const bool anyBelow = side[0] < 0 || side[1] < 0 || side[2] < 0;
    const bool anyAbove = side[0] > 0 || side[1] > 0 || side[2] > 0;
    std::array<Corner, 3> corners{};
    for (int k = 0; k < 3; ++k) {
      corners[k] = {v[k], v[k], side[k] == 0 ? CutPointAt(v[k]) : -1};
    }
    if (!anyBelow && !anyAbove) {
      // Lying in the plane: it bounds the piece its face turns away from.
      const glm::vec3 face =
          glm::cross(positions_[v[1]] - positions_[v[0]], positions_[v[2]] - positions_[v[0]]);
      const float facing = glm::dot(face, normal_);
      if (facing != 0.0f) {
        AddPolygon(facing > 0.0f ? lower_ : upper_, subMesh, corners);
      }
      return;
    }
    if (!anyAbove) {
      AddPolygon(lower_, subMesh, corners);
      return;
    }
    if (!anyBelow) {
      AddPolygon(upper_, subMesh, corners);
      return;
    }
    // Clip against the plane: corners on it go to both sides, and a crossing edge adds its crossing
    // point to both. Each side gets a convex polygon of three or four corners.
    std::array<Corner, 4> below{};
    std::array<Corner, 4> above{};
    std::size_t belowCount = 0;
    std::size_t aboveCount = 0;
    for (int k = 0; k < 3; ++k) {
      const int next = (k + 1) % 3;
      if (side[k] <= 0) {
        below[belowCount++] = corners[k];
      }
      if (side[k] >= 0) {
        above[aboveCount++] = corners[k];
      }
      if (side[k] * side[next] < 0) {
        const Corner crossing{v[k], v[next], CutPointBetween(v[k], v[next])};
        below[belowCount++] = crossing;
        above[aboveCount++] = crossing;
      }
    }
    AddPolygon(lower_, subMesh, std::span<const Corner>(below.data(), belowCount));
    AddPolygon(upper_, subMesh, std::span<const Corner>(above.data(), aboveCount));
  }

  // Crossing of an edge, computed from its ends in a fixed order so that the twin edge of a
  // neighbouring triangle (or a split copy of it) lands on exactly the same point.
  std::pair<int, int> Ordered(int a, int b) const {
    return welded_[a] < welded_[b] ? std::pair{a, b} : std::pair{b, a};
  }
  float CrossingFraction(int from, int to) const {
    return distances_[from] / (distances_[from] - distances_[to]);
  }

  int CutPointAt(int vertex) {
    return CutPoint(welded_[vertex], welded_[vertex], positions_[vertex]);
  }

  int CutPointBetween(int a, int b) {
    const auto [from, to] = Ordered(a, b);
    const float t = CrossingFraction(from, to);
    const glm::vec3 p = positions_[from] + (positions_[to] - positions_[from]) * t;
    return CutPoint(welded_[from], welded_[to], p);
  }

  int CutPoint(int weldA, int weldB, glm::vec3 position) {
    const auto [it, added] =
        cutPoints_.try_emplace(PairKey(weldA, weldB), static_cast<int>(cutPositions_.size()));
    if (added) {
      cutPositions_.push_back(position);
    }
    return it->second;
  }

  int PieceVertex(Piece& piece, const Corner& corner) {
    if (corner.a == corner.b) {
      int& index = piece.remap[corner.a];
      if (index < 0) {
        index = static_cast<int>(piece.vertices.size());
        piece.vertices.push_back(positions_[corner.a]);
        if (hasNormals_) {
          piece.normals.push_back(source_.normals()[corner.a]);
        }
        if (hasUV_) {
          piece.uv.push_back(source_.uv()[corner.a]);
        }
      }
      return index;
    }
    const int low = std::min(corner.a, corner.b);
    const int high = std::max(corner.a, corner.b);
    const auto [it, added] =
        piece.crossings.try_emplace(PairKey(low, high), static_cast<int>(piece.vertices.size()));
    if (added) {
      const auto [from, to] = Ordered(low, high);
      const float t = CrossingFraction(from, to);
      piece.vertices.push_back(cutPositions_[corner.cut]);
      if (hasNormals_) {
        const glm::vec3 n =
            source_.normals()[from] + (source_.normals()[to] - source_.normals()[from]) * t;
        const float length = glm::length(n);
        piece.normals.push_back(length > 0.0f ? n / length : n);
      }
      if (hasUV_) {
        piece.uv.push_back(source_.uv()[from] + (source_.uv()[to] - source_.uv()[from]) * t);
      }
    }
    return it->second;
  }

  void AddPolygon(Piece& piece, int subMesh, std::span<const Corner> corners) {
    std::array<int, 4> index{};
    for (std::size_t k = 0; k < corners.size(); ++k) {
      index[k] = PieceVertex(piece, corners[k]);
      const Corner& next = corners[(k + 1) % corners.size()];
      if (corners[k].cut >= 0 && next.cut >= 0 && corners[k].cut != next.cut) {
        piece.planeEdges.emplace_back(corners[k].cut, next.cut);
      }
    }
    std::vector<int>& out = piece.subMeshes[static_cast<std::size_t>(subMesh)];
    for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
      out.insert(out.end(), {index[0], index[k], index[k + 1]});
    }
  }

  // Sides in the plane that no other triangle of the piece shares (in the opposite direction) are
  // the rim of the hole the cut opened; the cap runs along them the other way.
  static std::vector<std::pair<int, int>> OpenRim(const Piece& piece) {
    std::unordered_map<std::uint64_t, int> open;
    for (const auto& [a, b] : piece.planeEdges) {
      const auto twin = open.find(PairKey(b, a));
      if (twin != open.end() && twin->second > 0) {
        --twin->second;
      } else {
        ++open[PairKey(a, b)];
      }
    }
    std::vector<std::pair<int, int>> rim;
    for (const auto& [key, count] : open) {
      const int a = static_cast<int>(key >> 32);
      const int b = static_cast<int>(key & 0xffffffffu);
      for (int i = 0; i < count; ++i) {
        rim.emplace_back(b, a);
      }
    }
    // The map's order is arbitrary; sorting keeps the result independent of hashing.
    std::sort(rim.begin(), rim.end());
    return rim;
  }

  static std::vector<std::vector<int>> Loops(const std::vector<std::pair<int, int>>& edges) {
    std::unordered_multimap<int, std::size_t> outgoing;
    for (std::size_t i = 0; i < edges.size(); ++i) {
      outgoing.emplace(edges[i].first, i);
    }
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<int>> loops;
    for (std::size_t start = 0; start < edges.size(); ++start) {
      if (used[start]) {
        continue;
      }
      used[start] = true;
      std::vector<int> loop{edges[start].first};
      int at = edges[start].second;
      bool closed = true;
      while (at != edges[start].first) {
        loop.push_back(at);
        const auto [first, last] = outgoing.equal_range(at);
        const auto next = std::find_if(first, last, [&](const auto& e) { return !used[e.second]; });
        if (next == last) {
          closed = false;  // an open chain: the mesh was not closed along the cut
          break;
        }
        used[next->second] = true;
        at = edges[next->second].second;
      }
      if (closed && loop.size() >= 3) {
        loops.push_back(std::move(loop));
      }
    }
    return loops;
  }

  void Cap(Piece& piece, glm::vec3 capNormal, glm::vec3 e1, glm::vec3 e2) {
    std::vector<int>& cap = piece.subMeshes.back();
    std::unordered_map<int, int> capVertex;  // cut point -> piece vertex of this cap
    std::vector<glm::dvec2> outline;
    std::vector<int> triangles;
    for (const std::vector<int>& loop : Loops(OpenRim(piece))) {
      outline.clear();
      for (int cut : loop) {
        const glm::vec3 p = cutPositions_[cut];
        outline.emplace_back(glm::dot(p, e1), glm::dot(p, e2));
      }
      // A loop wound the other way bounds a hole, which this cap does not cut out.
      if (!(SignedDoubleArea(outline) > 0.0)) {
        continue;
      }
      triangles.clear();
      TriangulatePolygon(outline, triangles);
      for (int corner : triangles) {
        const int cut = loop[static_cast<std::size_t>(corner)];
        const auto [it, added] =
            capVertex.try_emplace(cut, static_cast<int>(piece.vertices.size()));
        if (added) {
          const glm::vec3 p = cutPositions_[cut];
          piece.vertices.push_back(p);
          if (hasNormals_) {
            piece.normals.push_back(capNormal);
          }
          if (hasUV_) {
            piece.uv.emplace_back(glm::dot(p, e1), glm::dot(p, e2));
          }
        }
        cap.push_back(it->second);
      }
    }
  }

  std::shared_ptr<Mesh> Build(const Piece& piece) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = source_.name;
    mesh->SetVertices(piece.vertices);
    mesh->SetNormals(piece.normals);
    mesh->SetUV(piece.uv);
    mesh->SetSubMeshCount(static_cast<int>(piece.subMeshes.size()));
    for (std::size_t s = 0; s < piece.subMeshes.size(); ++s) {
      mesh->SetTriangles(piece.subMeshes[s], static_cast<int>(s));
    }
    if (!hasNormals_) {
      mesh->RecalculateNormals();
    }
    return mesh;
  }

  const Mesh& source_;
  const std::vector<glm::vec3>& positions_;
  const bool hasNormals_;
  const bool hasUV_;
  const glm::vec3 normal_;
  std::vector<float> distances_;  // signed, along the unit normal
  std::vector<int> sides_;        // -1 below, 0 on the plane, +1 above
  std::vector<int> welded_;       // the same id for vertices at the same position
  std::unordered_map<std::uint64_t, int> cutPoints_;  // (weld, weld) of a vertex or crossing edge
  std::vector<glm::vec3> cutPositions_;
  Piece lower_;
  Piece upper_;
};

}  // namespace

std::optional<MeshSlices> MeshSlicer::Slice(const Mesh& mesh, glm::vec3 point, glm::vec3 normal) {
  const float length = glm::length(normal);
  if (!(length > 0.0f) || !std::isfinite(length)) {
    Log::Error("MeshSlicer::Slice: the plane's normal has no direction; mesh '{}' left whole",
               mesh.name);
    return std::nullopt;
  }
  Slicer slicer(mesh, point, normal / length);
  if (!slicer.Straddles()) {
    return std::nullopt;
  }
  slicer.CutTriangles();
  return slicer.Finish();
}

std::optional<MeshSlices> MeshSlicer::Slice(const Mesh& mesh, const glm::mat4& localToWorld,
                                            glm::vec3 worldPoint, glm::vec3 worldNormal) {
  // With world = A·local + t, the plane n·(world − p) = 0 is (Aᵀn)·(local − A⁻¹(p − t)) = 0.
  const glm::vec3 localPoint = glm::vec3(glm::inverse(localToWorld) * glm::vec4(worldPoint, 1.0f));
  const glm::vec3 localNormal = glm::transpose(glm::mat3(localToWorld)) * worldNormal;
  return Slice(mesh, localPoint, localNormal);
}

}  // namespace engine
