#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine::detail {

namespace {

struct Call {
  Ref<Behaviour> target;
  int method = 0;
  // Calls scheduled during a frame first fire in the next one.
  int armedFrame = 0;
  double due = 0.0;
  double rate = -1.0;
  bool cancelled = false;
};

std::vector<Call> calls;

bool Matches(const Call& call, const Behaviour& target, int method) {
  return !call.cancelled && call.target.handle() == target.handle() &&
         (method < 0 || call.method == method);
}

}  // namespace

void InvokeScheduler::Schedule(Behaviour& target, int method, float delay, float rate) {
  calls.push_back({Ref<Behaviour>(target), method, Time::frameCount(),
                   Time::timeAsDouble() + static_cast<double>(delay), static_cast<double>(rate),
                   false});
}

void InvokeScheduler::Cancel(const Behaviour& target, int method) noexcept {
  for (Call& call : calls) {
    if (Matches(call, target, method)) {
      call.cancelled = true;
    }
  }
}

bool InvokeScheduler::Pending(const Behaviour& target, int method) noexcept {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const Call& call) { return Matches(call, target, method); });
}

void InvokeScheduler::Run() {
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  // Game time stands still at time scale 0, and then no delayed call fires, not even one
  // scheduled with no delay.
  const bool frozen = Time::timeScale() == 0.0f;
  // Calls scheduled by the calls made here land behind `count` and wait for the next frame.
  const std::size_t count = calls.size();
  for (std::size_t i = 0; i < count; ++i) {
    Call& call = calls[i];
    if (call.cancelled) {
      continue;
    }
    Behaviour* target = call.target.Get();
    if (target == nullptr) {
      call.cancelled = true;
      continue;
    }
    if (frozen || call.armedFrame >= frame || !Reached(now, call.due)) {
      continue;
    }
    const int method = call.method;
    if (call.rate < 0.0) {
      call.cancelled = true;
    } else {
      call.due = call.rate > 0.0 ? call.due + call.rate : now;
      call.armedFrame = frame;
    }
    // Copied: the call may register methods and so move the table.
    const auto invoke = target->methods_[method].call;
    try {
      invoke(*target);
    } catch (const std::exception& e) {
      Log::Exception("{}.{}: {}", target->name(), target->methods_[method].name, e.what());
    } catch (...) {
      Log::Exception("{}.{}: unknown exception", target->name(), target->methods_[method].name);
    }
  }
  std::erase_if(calls, [](const Call& call) { return call.cancelled; });
}

void InvokeScheduler::Clear() noexcept {
  calls.clear();
}

}  // namespace engine::detail
