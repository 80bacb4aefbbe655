#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/BehaviourList.h"
#include "engine/core/Object.h"

namespace engine {
class Behaviour;
class Component;
class GameObject;
}  // namespace engine

namespace engine::detail {

// The rules of activation, enabling, starting and destruction, and the lists the loop walks.
// Every callback goes through Call, which logs an exception and carries on, so nothing thrown by a
// behaviour leaves frame code.
class Lifecycle {
 public:
  // Brings activeInHierarchy of object and its subtree in line with the flags and runs the
  // callbacks of every behaviour whose state changes.
  static void Refresh(GameObject& object);
  // Behaviour became (or stopped being) enabled on an object whose hierarchy state is unchanged.
  static void EnabledChanged(Behaviour& behaviour);
  // A component was attached to an object that is already active in the hierarchy.
  static void Attached(Behaviour& behaviour);

  static void RunPendingStarts();
  static BehaviourList& updates() noexcept;
  static BehaviourList& lateUpdates() noexcept;
  static BehaviourList& fixedUpdates() noexcept;

  // A component destroyed without delay stops being enabled, and its routines end, at once.
  static void BeginDestroy(Component& component);
  static void ScheduleDestroy(Object& object, bool isGameObject, float delay);
  // Carries out every destruction whose time has come, including those its callbacks ask for.
  static void RunDeferredDestruction();
  // Destroys now, with OnDisable and OnDestroy; the caller gives up its owner.
  static void DestroyHierarchy(GameObject& object);

  static void Clear();

  static void Call(Behaviour& behaviour, void (Behaviour::*callback)());

 private:
  static void Activate(GameObject& object);
  static void Deactivate(GameObject& object);
  static void Enter(Behaviour& behaviour);
  static void Leave(Behaviour& behaviour);
  static void DestroyComponent(Component& component);
  static void ForEachBehaviour(GameObject& object, void (*f)(Behaviour&));
};

}  // namespace engine::detail
