#pragma once

#include <unordered_map>

#include "engine/core/Object.h"

namespace engine::detail {

// While a copy of a hierarchy is being made, maps every original object to the identity its copy
// will take. Reserve every original first, then Activate and copy: each copied Object takes its
// reserved identity and each copied Ref to an original points at the copy instead. Refs to objects
// outside the hierarchy are left as they are.
class CloneRemap {
 public:
  CloneRemap() = default;
  CloneRemap(const CloneRemap&) = delete;
  CloneRemap& operator=(const CloneRemap&) = delete;
  ~CloneRemap();

  void Reserve(const Object& original);
  ObjectHandle Find(ObjectHandle original) const noexcept;

  // Only one remap is active at a time; copies made while it is active are remapped.
  void Activate();
  void Deactivate();

 private:
  std::unordered_map<std::uint32_t, ObjectHandle> copies_;
  bool active_ = false;
};

}  // namespace engine::detail
