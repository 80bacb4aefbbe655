#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {

// The per-frame callbacks a behaviour can be walked for.
enum class FrameCalls : std::uint8_t {
  None = 0,
  Update = 1u << 0,
  LateUpdate = 1u << 1,
  FixedUpdate = 1u << 2,
};

constexpr FrameCalls operator|(FrameCalls a, FrameCalls b) noexcept {
  return static_cast<FrameCalls>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

namespace detail {
class BehaviourList;
class InvokeScheduler;
class Lifecycle;
}  // namespace detail

// A component with an enabled flag and the per-frame callbacks, named delayed calls, named
// messages and routines.
//
// Callbacks (all optional; override the ones you need):
// - Awake once, when the object first becomes active, even while the behaviour is disabled.
// - OnEnable each time the behaviour becomes active and enabled (right after Awake the first time).
// - Start once, in the frame's start pass, before the first Update/LateUpdate/FixedUpdate, and only
//   once the behaviour is active and enabled.
// - Update, LateUpdate, FixedUpdate while active and enabled, each only for a behaviour that
//   declared it with AddFrameCalls, so per-frame cost is opt-in and never guessed from what runs.
// - OnDisable when it stops being active and enabled, and before OnDestroy.
// - OnDestroy when destroyed, only if Awake ran.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  // The copy keeps the enabled flag, registered methods and declared frame calls; its lifecycle
  // starts anew (no Awake or Start has run for it).
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  bool enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const noexcept;

  // Named delayed calls in scaled game time. A call scheduled during frame N fires at the earliest
  // in frame N+1's delayed-call pass, once its time has come; seconds < 0 act as 0. Calls keep
  // firing while the behaviour is disabled or its object inactive and end when it is destroyed.
  // Rate <= 0 repeats once per frame.
  template <class T>
  void RegisterMethod(std::string_view name, void (T::*method)());
  void Invoke(std::string_view method, float seconds);
  void InvokeRepeating(std::string_view method, float seconds, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Receivers of SendMessage: a method taking one text, registered under a name.
  template <class T>
  void RegisterMessage(std::string_view name, void (T::*method)(const std::string&));
  // Calls every receiver registered under name; false when there is none.
  bool ReceiveMessage(std::string_view name, const std::string& text);

  // Runs the routine at once up to its first wait. It ends when it returns, when stopped, when
  // this behaviour is destroyed or when its object is deactivated; disabling does not stop it.
  // An inactive object cannot start routines: that is logged and the null handle returned.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

 protected:
  // Declares, from the constructor, which of Update, LateUpdate and FixedUpdate this behaviour is
  // walked for; a derived class adds its own to those of its bases. The set is read when the
  // behaviour is added to an object and cannot change afterwards.
  void AddFrameCalls(FrameCalls calls) noexcept;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class detail::BehaviourList;
  friend class detail::InvokeScheduler;
  friend class detail::Lifecycle;

  struct Method {
    std::string name;
    std::function<void(Behaviour&)> call;
  };
  struct Receiver {
    std::string name;
    std::function<void(Behaviour&, const std::string&)> call;
  };

  Behaviour* AsBehaviour() noexcept final { return this; }
  void AddMethod(std::string_view name, std::function<void(Behaviour&)> call);
  void AddReceiver(std::string_view name, std::function<void(Behaviour&, const std::string&)> call);
  int FindMethod(std::string_view name) const noexcept;

  bool Walked(FrameCalls call) const noexcept {
    return (frameCalls_ & static_cast<std::uint8_t>(call)) != 0;
  }

  // The FrameCalls bits declared by the constructors.
  std::uint8_t frameCalls_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  // Set once OnEnable ran and OnDisable has not yet: the behaviour is in the per-frame walks.
  bool live_ = false;
  bool destroying_ = false;
  std::uint32_t listIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
  std::vector<Method> methods_;
  std::vector<Receiver> receivers_;
};

template <class T>
void Behaviour::RegisterMethod(std::string_view name, void (T::*method)()) {
  // The callable takes the behaviour as a parameter, so a copy made by Instantiate calls itself.
  AddMethod(name, [method](Behaviour& self) { (static_cast<T&>(self).*method)(); });
}

template <class T>
void Behaviour::RegisterMessage(std::string_view name, void (T::*method)(const std::string&)) {
  AddReceiver(name, [method](Behaviour& self, const std::string& text) {
    (static_cast<T&>(self).*method)(text);
  });
}

}  // namespace engine
