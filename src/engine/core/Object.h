#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// Identity of a live object: a slot in the object table and the generation the slot had when the
// object took it. Slot 0 is never used, so a default handle is the null handle.
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

namespace detail {

struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// The table every handle resolves through. Inline so that resolving a Ref is an index, a compare
// and a load, with no call.
inline std::vector<ObjectSlot> objectSlots(1);

inline Object* ResolveHandle(ObjectHandle handle) noexcept {
  if (handle.slot >= objectSlots.size()) {
    return nullptr;
  }
  const ObjectSlot& slot = objectSlots[handle.slot];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

// Maps the handles of an original hierarchy to those reserved for its copy while Instantiate copies
// it; Object's and Ref's copy constructors consult it.
class CloneRemap;
CloneRemap* ActiveCloneRemap() noexcept;
ObjectHandle RemapHandle(ObjectHandle handle) noexcept;

}  // namespace detail

// Base of everything that lives in the scene (game objects and components). Copying an object
// gives the copy an identity of its own; destroying it makes every handle to it read as null.
class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectHandle handle() const noexcept { return handle_; }
  int GetInstanceID() const noexcept { return static_cast<int>(handle_.slot); }

 private:
  ObjectHandle handle_;
};

}  // namespace engine
