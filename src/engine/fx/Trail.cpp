/*
 * Records where its transform has been in a ring of points and turns them into a strip of quads.
 * LateUpdate advances the clock, drops expired points and then may add one; BuildVertices reads
 * the ring and the clock without changing them. first_ is the slot of the oldest point and count_
 * the number in use. Disabling clears the points, so a trail enabled elsewhere does not stretch
 * across the gap.
 */
#include "engine/fx/Trail.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/FxWorld.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// Float frame times land a hair short of a point's end of life; that counts as reached.
constexpr double kTimeSlack = 1e-5;

}  // namespace

// Each point starts at most one quad, so four vertices per point are enough for BuildVertices.
Trail::Trail()
    : points_(kDefaultCapacity), vertices_(static_cast<std::size_t>(kDefaultCapacity) * 4) {
  AddFrameCalls(FrameCalls::LateUpdate);
}

void Trail::Clear() {
  first_ = 0;
  count_ = 0;
}

glm::vec3 Trail::GetPosition(int index) const {
  ENGINE_ASSERT(index >= 0 && index < count_, "Trail::GetPosition: index beyond positionCount()");
  return At(index).position;
}

const Trail::Point& Trail::At(int index) const {
  // Wraps around the ring: with 256 slots and first_ at 250, index 10 is slot 4.
  return points_[static_cast<std::size_t>((first_ + index) % static_cast<int>(points_.size()))];
}

void Trail::LateUpdate() {
  clock_ += Time::deltaTime();
  // Points are in order of birth, so the first one still young enough ends the search.
  while (count_ > 0 && clock_ - At(0).birth >= time - kTimeSlack) {
    first_ = (first_ + 1) % static_cast<int>(points_.size());
    --count_;
  }
  // Checked after the expiry above, so a trail that stops emitting still fades away.
  if (!emitting) {
    return;
  }
  const glm::vec3 here = transform().position();
  if (count_ > 0 && glm::distance(At(count_ - 1).position, here) < minVertexDistance) {
    return;
  }
  const int capacity = static_cast<int>(points_.size());
  // In a full ring the next slot to write is the oldest point's, so that point is given up first.
  if (count_ == capacity) {
    first_ = (first_ + 1) % capacity;
    --count_;
  }
  points_[static_cast<std::size_t>((first_ + count_) % capacity)] = Point{here, clock_};
  ++count_;
}

std::span<const QuadVertex> Trail::BuildVertices(glm::vec3 viewer) {
  const glm::vec4 tint = material_ ? material_->color() : glm::vec4(1.0f);
  std::size_t used = 0;
  auto sideOf = [&](glm::vec3 a, glm::vec3 b) {
    const glm::vec3 view = layer == RenderLayer::UI ? glm::vec3(0, 0, 1) : viewer - a;
    const glm::vec3 side = glm::cross(b - a, view);
    const float length = glm::length(side);
    // A segment pointing straight at the viewer has no side; zero collapses its quad instead of
    // dividing by zero.
    return length > 0.0f ? side / length : glm::vec3(0.0f);
  };
  auto look = [&](double birth, float& width, glm::vec4& color) {
    const float t =
        time > 0.0f ? std::clamp(static_cast<float>((clock_ - birth) / time), 0.f, 1.f) : 1.0f;
    // With time 0.5, a point 0.25 seconds old has t = 0.5, so widths 0.1 to 0 give 0.05.
    width = startWidth + (endWidth - startWidth) * t;
    color = (startColor + (endColor - startColor) * t) * tint;
  };
  // The live position closes the ribbon, as young as a point can be.
  const glm::vec3 head = transform().position();
  for (int i = 0; i < count_; ++i) {
    const Point& a = At(i);
    const bool last = i + 1 == count_;
    const glm::vec3 b = last ? head : At(i + 1).position;
    const double bBirth = last ? clock_ : At(i + 1).birth;
    // Common for the last segment, when the newest point was recorded at the current position; it
    // has no direction to widen across.
    if (b == a.position) {
      continue;
    }
    const glm::vec3 side = sideOf(a.position, b);
    float wa = 0, wb = 0;
    glm::vec4 ca, cb;
    look(a.birth, wa, ca);
    look(bBirth, wb, cb);
    QuadVertex* v = &vertices_[used];
    v[0] = {a.position - side * (wa * 0.5f), {0, 0}, ca};
    v[1] = {b - side * (wb * 0.5f), {1, 0}, cb};
    v[2] = {b + side * (wb * 0.5f), {1, 1}, cb};
    v[3] = {a.position + side * (wa * 0.5f), {0, 1}, ca};
    used += 4;
  }
  return {vertices_.data(), used};
}

void Trail::OnEnable() {
  FxWorld::Add(this);
}

void Trail::OnDisable() {
  FxWorld::Remove(this);
  Clear();
}

}  // namespace engine
