/*
 * Erases the type of a callable behind a static table of three functions: invoke, move and
 * destroy. The constructor picks the inline or the heap table, and everything afterwards goes
 * through that table without knowing the type. The table pointer doubles as the flag for holding a
 * callable, so whatever gives the callable up must also null it.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 64>
class InlineFunction;

// A move-only callable that keeps captures of up to Capacity bytes inside itself, so storing one
// in a pooled tween allocates nothing. Larger callables still work: they are moved to the heap
// once, when stored.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& callable) {
    using Stored = std::decay_t<F>;
    // A type whose move may throw goes to the heap even if it is small, because moving an
    // InlineFunction is noexcept.
    if constexpr (Fits<Stored>()) {
      ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
      ops_ = &kInlineOps<Stored>;
    } else {
      *reinterpret_cast<Stored**>(storage_) = new Stored(std::forward<F>(callable));
      ops_ = &kHeapOps<Stored>;
    }
  }

  InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    // On self-assignment, Reset would destroy the callable before it could be moved.
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  void Reset() {
    if (ops_ != nullptr) {
      ops_->destroy(storage_);
      ops_ = nullptr;
    }
  }

  explicit operator bool() const { return ops_ != nullptr; }

  // Constness stops at the wrapper: the callable is invoked as non-const, so a mutable lambda can
  // change its captures. Calling an empty one dereferences a null table, so test it first.
  R operator()(Args... args) const {
    return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*invoke)(void* storage, Args&&... args);
    void (*move)(void* from, void* to);
    void (*destroy)(void* storage);
  };

  template <class F>
  static constexpr bool Fits() {
    return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<F>;
  }

  // Moving also destroys the source object, leaving only raw bytes behind.
  template <class F>
  static constexpr Ops kInlineOps = {
      [](void* storage, Args&&... args) -> R {
        return (*static_cast<F*>(storage))(std::forward<Args>(args)...);
      },
      [](void* from, void* to) {
        ::new (to) F(std::move(*static_cast<F*>(from)));
        static_cast<F*>(from)->~F();
      },
      [](void* storage) { static_cast<F*>(storage)->~F(); }};

  // The storage holds just a pointer. Moving copies that pointer, so ownership passes on and the
  // callable itself stays put.
  template <class F>
  static constexpr Ops kHeapOps = {
      [](void* storage, Args&&... args) -> R {
        return (**static_cast<F**>(storage))(std::forward<Args>(args)...);
      },
      [](void* from, void* to) { *static_cast<F**>(to) = *static_cast<F**>(from); },
      [](void* storage) { delete *static_cast<F**>(storage); }};

  // Expects this object to be empty, since it overwrites the storage without destroying anything.
  // Clearing the source's table keeps its destructor from destroying the callable a second time.
  void MoveFrom(InlineFunction& other) noexcept {
    if (other.ops_ != nullptr) {
      other.ops_->move(other.storage_, storage_);
      ops_ = other.ops_;
      other.ops_ = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
