/*
 * Implements the enabled state, named delayed calls, text messages and routines of a behaviour.
 * Methods and receivers are registered by name and looked up when used; timing is left to
 * InvokeScheduler and RoutineScheduler, and changes of the enabled state go to Lifecycle. A
 * delayed call is scheduled by its index in methods_, so that list only grows or has entries
 * replaced in place.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

// The registered callbacks can be shared with the copy because they receive the behaviour they act
// on as an argument.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other),
      frameCalls_(other.frameCalls_),
      enabled_(other.enabled_),
      methods_(other.methods_),
      receivers_(other.receivers_) {}

// Leaves all three update walks without checking which it had joined, and ends its routines, so
// neither keeps working on a destroyed object.
Behaviour::~Behaviour() {
  detail::Lifecycle::updates().Remove(*this);
  detail::Lifecycle::lateUpdates().Remove(*this);
  detail::Lifecycle::fixedUpdates().Remove(*this);
  detail::RoutineScheduler::StopAll(handle());
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  // Stored before the notification, so isActiveAndEnabled already takes the new value into account
  // while Lifecycle reacts.
  enabled_ = enabled;
  detail::Lifecycle::EnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const noexcept {
  return enabled_ && attached() && gameObject().activeInHierarchy();
}

void Behaviour::AddFrameCalls(FrameCalls calls) noexcept {
  ENGINE_ASSERT(!attached(),
                "Behaviour::AddFrameCalls: declare the frame calls in the constructor; the walks "
                "read them once, when the behaviour is added");
  // Combined with or, so a base class and a derived class can each declare their own calls.
  frameCalls_ |= static_cast<std::uint8_t>(calls);
}

void Behaviour::AddMethod(std::string_view name, std::function<void(Behaviour&)> call) {
  const int index = FindMethod(name);
  if (index >= 0) {
    // Replacing the call in place keeps the index, so a call already scheduled by that index still
    // fits its name.
    methods_[index].call = std::move(call);
  } else {
    methods_.push_back({std::string(name), std::move(call)});
  }
}

void Behaviour::AddReceiver(std::string_view name,
                            std::function<void(Behaviour&, const std::string&)> call) {
  const auto it = std::find_if(receivers_.begin(), receivers_.end(),
                               [&](const Receiver& r) { return r.name == name; });
  if (it != receivers_.end()) {
    it->call = std::move(call);
  } else {
    receivers_.push_back({std::string(name), std::move(call)});
  }
}

int Behaviour::FindMethod(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < methods_.size(); ++i) {
    if (methods_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Behaviour::Invoke(std::string_view method, float seconds) {
  // A single call is a repeating one with the rate -1.
  InvokeRepeating(method, seconds, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float seconds, float rate) {
  const int index = FindMethod(method);
  if (index < 0) {
    Log::Error("Invoke: {} has no method registered as '{}'", name(), method);
    return;
  }
  // A negative delay counts as 0.
  detail::InvokeScheduler::Schedule(*this, index, std::max(seconds, 0.0f), rate);
}

void Behaviour::CancelInvoke(std::string_view method) {
  const int index = FindMethod(method);
  // The check matters: FindMethod returns -1 for an unknown name, and Cancel takes -1 to mean
  // every method. Without it, a misspelt name would cancel them all.
  if (index >= 0) {
    detail::InvokeScheduler::Cancel(*this, index);
  }
}

void Behaviour::CancelInvoke() {
  detail::InvokeScheduler::Cancel(*this, -1);
}

bool Behaviour::IsInvoking(std::string_view method) const {
  const int index = FindMethod(method);
  // Guarded for the same reason: -1 would ask about any pending call.
  return index >= 0 && detail::InvokeScheduler::Pending(*this, index);
}

bool Behaviour::IsInvoking() const {
  return detail::InvokeScheduler::Pending(*this, -1);
}

bool Behaviour::ReceiveMessage(std::string_view message, const std::string& text) {
  bool received = false;
  // Walks by index because a receiver that registers another may reallocate the vector, which
  // would invalidate iterators.
  for (std::size_t i = 0; i < receivers_.size(); ++i) {
    if (receivers_[i].name == message) {
      // Set before the call, so a receiver that throws still counts as having received the
      // message.
      received = true;
      // Copied: the receiver may register more receivers while it runs.
      const auto call = receivers_[i].call;
      // An exception is logged and stops here, so a failing receiver does not disturb the sender.
      try {
        call(*this, text);
      } catch (const std::exception& e) {
        Log::Exception("{}.{}: {}", name(), message, e.what());
      } catch (...) {
        Log::Exception("{}.{}: unknown exception", name(), message);
      }
    }
  }
  return received;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // Needs an attached behaviour, since it asks the game object. Only the object's activity counts,
  // so a disabled behaviour on an active object can still start routines.
  if (!gameObject().activeInHierarchy()) {
    Log::Error("StartRoutine: {} is inactive, the routine does not start", name());
    return {};
  }
  return detail::RoutineScheduler::Start(handle(), std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle routine) {
  detail::RoutineScheduler::Stop(handle(), routine);
}

void Behaviour::StopAllRoutines() {
  detail::RoutineScheduler::StopAll(handle());
}

}  // namespace engine
