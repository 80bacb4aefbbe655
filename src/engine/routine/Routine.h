#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Routine;

// Names a started routine; reads as not running once it has ended or been stopped.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  bool IsRunning() const noexcept;
  explicit operator bool() const noexcept { return IsRunning(); }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {

inline constexpr std::uint32_t kNoRoutine = UINT32_MAX;

// Coroutine frames come from size-class free lists, so a steady state of routines allocates
// nothing once the lists have grown to the working set.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

enum class RoutineWait : std::uint8_t {
  None,
  NextFrame,
  EndOfFrame,
  FixedStep,
  Seconds,
  RealSeconds,
  Condition,
  Child,
};

// Called by the waits below with the waiting routine's record.
void SuspendRoutine(std::uint32_t record, RoutineWait wait, double seconds = 0.0) noexcept;
// poll(context) is true once the wait is over.
void SuspendRoutineOn(std::uint32_t record, bool (*poll)(void*), void* context) noexcept;
// Starts child under the parent's owner and runs it to its first wait; true when the parent must
// wait for it, false when it has already finished.
bool AwaitRoutine(std::uint32_t parentRecord, Routine&& child);

}  // namespace detail

// The return type of a routine: a C++20 coroutine run by Behaviour::StartRoutine. It may wait on
// NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, While, Until or another Routine.
class Routine {
 public:
  struct promise_type {
    std::uint32_t record = detail::kNoRoutine;

    Routine get_return_object() noexcept {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // A throwing routine is logged and ends; the frame carries on.
    void unhandled_exception() const noexcept;

    static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::FreeRoutineFrame(frame, size);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine that was never started is discarded with its frame.
  ~Routine();

  bool valid() const noexcept { return static_cast<bool>(handle_); }
  // Hands the frame over to whoever runs it.
  Handle Release() noexcept { return std::exchange(handle_, {}); }

  struct Awaiter {
    Routine& child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle parent) {
      return detail::AwaitRoutine(parent.promise().record, std::move(child));
    }
    void await_resume() const noexcept {}
  };
  // Waits until the routine has finished (or been stopped); it starts at once, under the same
  // behaviour as the routine that waits.
  Awaiter operator co_await() && noexcept { return Awaiter{*this}; }

 private:
  explicit Routine(Handle handle) noexcept : handle_(handle) {}
  Handle handle_;
};

// Resumes in the next frame's routine pass, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::SuspendRoutine(h.promise().record, detail::RoutineWait::NextFrame);
  }
  void await_resume() const noexcept {}
};

// Resumes after rendering, in this frame's end-of-frame pass (the next one when already in it).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::SuspendRoutine(h.promise().record, detail::RoutineWait::EndOfFrame);
  }
  void await_resume() const noexcept {}
};

// Resumes after the next fixed step's physics; frames without a fixed step wait longer.
struct FixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::SuspendRoutine(h.promise().record, detail::RoutineWait::FixedStep);
  }
  void await_resume() const noexcept {}
};

// Scaled game seconds counted from this frame's time; resumes in the routine pass of the first
// later frame whose time has reached it, so 0 means the next frame and a positive wait never ends
// while the time scale is 0.
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::SuspendRoutine(h.promise().record, detail::RoutineWait::Seconds, seconds);
  }
  void await_resume() const noexcept {}
};

// As Seconds, in unscaled real time.
struct RealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::SuspendRoutine(h.promise().record, detail::RoutineWait::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// Waits while the predicate holds: checked at once (no wait when it is already false), then in
// each later frame's routine pass.
template <class F>
struct While {
  F predicate;
  bool await_ready() { return !predicate(); }
  void await_suspend(Routine::Handle h) noexcept {
    detail::SuspendRoutineOn(h.promise().record, &Poll, this);
  }
  void await_resume() const noexcept {}
  static bool Poll(void* self) { return !static_cast<While*>(self)->predicate(); }
};
template <class F>
While(F) -> While<F>;

// Waits until the predicate holds, checked as While checks.
template <class F>
struct Until {
  F predicate;
  bool await_ready() { return static_cast<bool>(predicate()); }
  void await_suspend(Routine::Handle h) noexcept {
    detail::SuspendRoutineOn(h.promise().record, &Poll, this);
  }
  void await_resume() const noexcept {}
  static bool Poll(void* self) { return static_cast<bool>(static_cast<Until*>(self)->predicate()); }
};
template <class F>
Until(F) -> Until<F>;

}  // namespace engine
