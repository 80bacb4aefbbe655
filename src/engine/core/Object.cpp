/*
 * Hands out object identities from a table of reusable slots and redirects them while a hierarchy
 * is copied. Constructors take a slot and the destructor releases it. A CloneRemap reserves
 * identities up front, so references inside the copy can be mapped before their targets have been
 * constructed.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"
#include "engine/core/CloneRemap.h"

namespace engine {

namespace detail {

namespace {

std::vector<std::uint32_t> freeSlots;
CloneRemap* activeRemap = nullptr;

ObjectHandle AcquireSlot() {
  if (!freeSlots.empty()) {
    const std::uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    return {slot, objectSlots[slot].generation};
  }
  objectSlots.push_back({});
  return {static_cast<std::uint32_t>(objectSlots.size() - 1), objectSlots.back().generation};
}

void ReleaseSlot(ObjectHandle handle) {
  ObjectSlot& slot = objectSlots[handle.slot];
  slot.object = nullptr;
  // Makes old handles stale: after {5, 1} is released the slot's next user gets {5, 2}, and {5, 1}
  // resolves to null.
  ++slot.generation;
  freeSlots.push_back(handle.slot);
}

}  // namespace

CloneRemap* ActiveCloneRemap() noexcept {
  return activeRemap;
}

ObjectHandle RemapHandle(ObjectHandle handle) noexcept {
  if (activeRemap == nullptr) {
    return handle;
  }
  const ObjectHandle copy = activeRemap->Find(handle);
  // A handle to something outside the copied hierarchy has no entry and keeps pointing at the
  // original.
  return copy.slot != 0 ? copy : handle;
}

CloneRemap::~CloneRemap() {
  Deactivate();
  // Identities reserved for copies that were never made go back to the table.
  for (const auto& [original, copy] : copies_) {
    // A copy that was made and already destroyed also has a null object, but its generation has
    // moved on; without that test its slot would enter the free list twice.
    if (objectSlots[copy.slot].object == nullptr &&
        objectSlots[copy.slot].generation == copy.generation) {
      ReleaseSlot(copy);
    }
  }
}

void CloneRemap::Reserve(const Object& original) {
  copies_.emplace(original.handle().slot, AcquireSlot());
}

ObjectHandle CloneRemap::Find(ObjectHandle original) const noexcept {
  const auto it = copies_.find(original.slot);
  // The map is keyed by slot alone, so the generation test turns away stale handles to an earlier
  // user of the slot.
  if (it == copies_.end() || objectSlots[original.slot].generation != original.generation) {
    return {};
  }
  return it->second;
}

void CloneRemap::Activate() {
  ENGINE_ASSERT(activeRemap == nullptr, "CloneRemap::Activate: another copy is already being made");
  activeRemap = this;
  active_ = true;
}

void CloneRemap::Deactivate() {
  // Only the remap that installed itself clears the global pointer, so destroying an inactive one
  // does not disturb a copy under way.
  if (active_) {
    activeRemap = nullptr;
    active_ = false;
  }
}

}  // namespace detail

Object::Object() : handle_(detail::AcquireSlot()) {
  detail::objectSlots[handle_.slot].object = this;
}

Object::Object(const Object& other) {
  const ObjectHandle reserved =
      detail::activeRemap ? detail::activeRemap->Find(other.handle_) : ObjectHandle{};
  handle_ = reserved.slot != 0 ? reserved : detail::AcquireSlot();
  detail::objectSlots[handle_.slot].object = this;
}

// Runs after the derived destructors, so the handle still resolves while they execute.
Object::~Object() {
  detail::ReleaseSlot(handle_);
}

}  // namespace engine
