/*
 * Keeps the behaviours to be called for one per-frame callback and calls them in order. Each
 * behaviour stores its own slot number per kind in listIndex_, so Add and Remove need no search,
 * and whatever moves or drops an entry must update that number too.
 */
#include "engine/core/BehaviourList.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"

namespace engine::detail {

namespace {

constexpr std::uint32_t kNotListed = UINT32_MAX;

}  // namespace

void BehaviourList::Add(Behaviour& behaviour) {
  std::uint32_t& index = behaviour.listIndex_[kind_];
  if (index != kNotListed) {
    return;
  }
  index = static_cast<std::uint32_t>(items_.size());
  items_.push_back(&behaviour);
}

void BehaviourList::Remove(Behaviour& behaviour) noexcept {
  std::uint32_t& index = behaviour.listIndex_[kind_];
  if (index == kNotListed) {
    return;
  }
  items_[index] = nullptr;
  index = kNotListed;
  ++holes_;
  // During a walk the slot only becomes null, because shifting entries under Run's index would
  // skip a behaviour.
  if (!walking_) {
    Compact();
  }
}

void BehaviourList::Run() {
  static constexpr void (Behaviour::*kCallbacks[])() = {&Behaviour::Update, &Behaviour::LateUpdate,
                                                        &Behaviour::FixedUpdate};
  const auto callback = kCallbacks[kind_];
  walking_ = true;
  const std::size_t count = items_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = items_[i];
    // A listed behaviour whose Start has not run yet keeps its place and is passed over.
    if (behaviour == nullptr || !behaviour->started_) {
      continue;
    }
    Lifecycle::Call(*behaviour, callback);
  }
  walking_ = false;
  Compact();
}

void BehaviourList::Clear() noexcept {
  for (Behaviour* behaviour : items_) {
    if (behaviour != nullptr) {
      behaviour->listIndex_[kind_] = kNotListed;
    }
  }
  items_.clear();
  holes_ = 0;
}

void BehaviourList::Compact() noexcept {
  if (holes_ == 0) {
    return;
  }
  // Order is kept: [A, null, C] becomes [A, C], with C's index going from 2 to 1.
  std::size_t kept = 0;
  for (Behaviour* behaviour : items_) {
    if (behaviour != nullptr) {
      behaviour->listIndex_[kind_] = static_cast<std::uint32_t>(kept);
      items_[kept++] = behaviour;
    }
  }
  items_.resize(kept);
  holes_ = 0;
}

}  // namespace engine::detail
