#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak link to an object of type T. It reads as null once the object has been destroyed, so it
// is safe to keep across frames; the pointer Get() returns must not outlive the call that got it.
// Inside Instantiate, a Ref copied with the hierarchy it points into follows the copy.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->handle() : ObjectHandle{}) {}
  Ref(T& object) : handle_(object.handle()) {}
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other)
      : handle_(detail::RemapHandle(other.handle())) {}

  Ref(const Ref& other) : handle_(detail::RemapHandle(other.handle_)) {}
  Ref& operator=(const Ref& other) {
    handle_ = detail::RemapHandle(other.handle_);
    return *this;
  }

  T* Get() const noexcept { return static_cast<T*>(detail::ResolveHandle(handle_)); }
  bool IsAlive() const noexcept { return detail::ResolveHandle(handle_) != nullptr; }
  explicit operator bool() const noexcept { return IsAlive(); }

  ObjectHandle handle() const noexcept { return handle_; }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
    return a.handle() == b.handle();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a.IsAlive(); }

 private:
  ObjectHandle handle_;
};

// A Ref to the same object seen as another type: null when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
    const auto h = ref.handle();
    return std::hash<std::uint64_t>{}((std::uint64_t{h.generation} << 32) | h.slot);
  }
};
