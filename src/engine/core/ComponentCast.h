#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

namespace detail {

// Whether components of a concrete class are a T, remembered per class the first time one is asked
// about. The library's dynamic_cast compares class names with strcmp as it walks the bases, which
// made it most of the cost of the UI pass; after the first frames this is mostly one probe of a
// small open-addressed table keyed by the address of the class's type_info. Should one class have
// two type_info objects (shared libraries may duplicate them), it only takes two slots.
template <class T>
class ComponentCastCache {
 public:
  static bool Is(Component& component) {
    const void* key = &typeid(component);
    for (std::size_t probe = 0, i = Slot(key); probe < kSlots; ++probe, i = (i + 1) % kSlots) {
      if (keys_[i] == key) {
        return answers_[i];
      }
      if (keys_[i] == nullptr) {
        const bool answer = dynamic_cast<T*>(&component) != nullptr;
        // Filled only to three quarters so that probes stay short; classes past that are asked
        // every time, which only costs speed.
        if (count_ < kSlots * 3 / 4) {
          keys_[i] = key;
          answers_[i] = answer;
          ++count_;
        }
        return answer;
      }
    }
    return dynamic_cast<T*>(&component) != nullptr;
  }

 private:
  static constexpr std::size_t kSlots = 64;
  static std::size_t Slot(const void* key) {
    // Fibonacci hashing spreads addresses that lie close together.
    return static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 58);
  }

  static inline std::array<const void*, kSlots> keys_{};
  static inline std::array<bool, kSlots> answers_{};
  static inline std::size_t count_ = 0;
};

}  // namespace detail

// dynamic_cast for components, with the answer per concrete class cached. Types that are not
// components (interfaces a component also implements) go through dynamic_cast itself.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(component);
  } else if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return component;
  } else {
    return component != nullptr && detail::ComponentCastCache<std::remove_cv_t<T>>::Is(*component)
               ? static_cast<T*>(component)
               : nullptr;
  }
}

}  // namespace engine
