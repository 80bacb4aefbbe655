#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Behaviour;
}

namespace engine::detail {

// The behaviours that get one per-frame callback, in the order they became active and enabled.
// Removal leaves a hole that is closed after the walk, so a walk tolerates removals and additions;
// behaviours added during a walk are first called in the next one. Walking allocates nothing.
class BehaviourList {
 public:
  enum Kind : std::uint8_t { kUpdate, kLateUpdate, kFixedUpdate };

  explicit BehaviourList(Kind kind) : kind_(kind) {}

  void Add(Behaviour& behaviour);
  void Remove(Behaviour& behaviour) noexcept;
  // Calls the callback of every started behaviour in the list.
  void Run();
  void Clear() noexcept;
  std::size_t size() const noexcept { return items_.size() - holes_; }

 private:
  void Compact() noexcept;

  Kind kind_;
  std::vector<Behaviour*> items_;
  std::size_t holes_ = 0;
  bool walking_ = false;
};

}  // namespace engine::detail
