/*
 * Moves behaviours through Awake, OnEnable, Start, OnDisable and OnDestroy as their objects are
 * activated, deactivated and destroyed. Refresh and EnabledChanged compare the wanted state with
 * the current one, and the tree walks end in Enter or Leave, which change live_ and membership of
 * the frame lists together. Start calls and destructions are queued here and carried out later by
 * RunPendingStarts and RunDeferredDestruction. Callbacks may re-enter this code, so state flags
 * are set before a callback runs and tested again afterwards.
 */
#include "engine/core/Lifecycle.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::detail {

namespace {

BehaviourList updateList(BehaviourList::kUpdate);
BehaviourList lateUpdateList(BehaviourList::kLateUpdate);
BehaviourList fixedUpdateList(BehaviourList::kFixedUpdate);
std::vector<Ref<Behaviour>> pendingStarts;

// Holds a handle, not a pointer, so a target that dies before its time resolves to null and is
// skipped.
struct PendingDestroy {
  ObjectHandle target;
  bool isGameObject;
  double due;
};
std::vector<PendingDestroy> pendingDestroys;

}  // namespace

BehaviourList& Lifecycle::updates() noexcept {
  return updateList;
}
BehaviourList& Lifecycle::lateUpdates() noexcept {
  return lateUpdateList;
}
BehaviourList& Lifecycle::fixedUpdates() noexcept {
  return fixedUpdateList;
}

void Lifecycle::Call(Behaviour& behaviour, void (Behaviour::*callback)()) {
  try {
    (behaviour.*callback)();
  } catch (const std::exception& e) {
    Log::Exception("{}: {}", behaviour.name(), e.what());
  } catch (...) {
    Log::Exception("{}: unknown exception", behaviour.name());
  }
}

void Lifecycle::Enter(Behaviour& behaviour) {
  // Set before OnEnable runs, so an EnabledChanged call made from that callback sees a live
  // behaviour and can Leave it again.
  behaviour.live_ = true;
  if (behaviour.Walked(FrameCalls::Update)) {
    updateList.Add(behaviour);
  }
  if (behaviour.Walked(FrameCalls::LateUpdate)) {
    lateUpdateList.Add(behaviour);
  }
  if (behaviour.Walked(FrameCalls::FixedUpdate)) {
    fixedUpdateList.Add(behaviour);
  }
  // startQueued_ keeps a behaviour that is disabled and enabled again before its Start from being
  // queued twice.
  if (!behaviour.started_ && !behaviour.startQueued_) {
    behaviour.startQueued_ = true;
    pendingStarts.emplace_back(behaviour);
  }
  Call(behaviour, &Behaviour::OnEnable);
}

void Lifecycle::Leave(Behaviour& behaviour) {
  behaviour.live_ = false;
  updateList.Remove(behaviour);
  lateUpdateList.Remove(behaviour);
  fixedUpdateList.Remove(behaviour);
  Call(behaviour, &Behaviour::OnDisable);
}

void Lifecycle::Activate(GameObject& object) {
  object.activeInHierarchy_ = true;
  // Indexes, not iterators: callbacks may add components and children.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Behaviour* behaviour = object.components_[i]->AsBehaviour();
    if (behaviour == nullptr || behaviour->destroying_) {
      continue;
    }
    if (!behaviour->awoken_) {
      // Set before the call, so an activation nested in Awake does not run it a second time.
      behaviour->awoken_ = true;
      try {
        behaviour->Awake();
      } catch (const std::exception& e) {
        Log::Exception("{}: {}", behaviour->name(), e.what());
        // With enabled_ false the test below skips Enter, so a behaviour whose Awake threw gets
        // neither OnEnable nor a queued Start.
        behaviour->enabled_ = false;
      }
    }
    if (!object.activeInHierarchy_) {
      return;  // Awake deactivated its own object.
    }
    if (behaviour->enabled_ && !behaviour->live_) {
      Enter(*behaviour);
    }
  }
  Transform& t = object.transform();
  for (std::size_t i = 0; i < t.children_.size() && object.activeInHierarchy_; ++i) {
    GameObject& child = *t.children_[i];
    // A child that is switched off itself keeps its whole subtree inactive; one that a callback
    // has already activated is not walked again.
    if (child.activeSelf_ && !child.activeInHierarchy_) {
      Activate(child);
    }
  }
}

void Lifecycle::Deactivate(GameObject& object) {
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (Behaviour* behaviour = object.components_[i]->AsBehaviour()) {
      // Routines are stopped even for a behaviour that is not live; EnabledChanged, by contrast,
      // does not stop them.
      RoutineScheduler::StopAll(behaviour->handle());
      if (behaviour->live_) {
        Leave(*behaviour);
      }
    }
  }
  Transform& t = object.transform();
  for (std::size_t i = 0; i < t.children_.size(); ++i) {
    GameObject& child = *t.children_[i];
    if (child.activeInHierarchy_) {
      Deactivate(child);
    }
  }
}

void Lifecycle::Refresh(GameObject& object) {
  const Transform* parent = object.transform().parent();
  // Under an inactive parent this is false even when activeSelf_ is true; activating the parent
  // later reaches the object through Activate.
  const bool active =
      object.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  if (active && !object.activeInHierarchy_) {
    Activate(object);
  } else if (!active && object.activeInHierarchy_) {
    Deactivate(object);
  }
}

void Lifecycle::EnabledChanged(Behaviour& behaviour) {
  if (!behaviour.attached() || !behaviour.gameObject().activeInHierarchy_ ||
      behaviour.destroying_) {
    return;
  }
  if (behaviour.enabled_ && !behaviour.live_) {
    Enter(behaviour);
  } else if (!behaviour.enabled_ && behaviour.live_) {
    Leave(behaviour);
  }
}

void Lifecycle::Attached(Behaviour& behaviour) {
  GameObject& object = behaviour.gameObject();
  // On an inactive object nothing runs yet: awoken_ stays false, and Activate calls Awake when the
  // object's turn comes.
  if (!object.activeInHierarchy_) {
    return;
  }
  behaviour.awoken_ = true;
  try {
    behaviour.Awake();
  } catch (const std::exception& e) {
    Log::Exception("{}: {}", behaviour.name(), e.what());
    behaviour.enabled_ = false;
  }
  if (object.activeInHierarchy_ && behaviour.enabled_ && !behaviour.live_) {
    Enter(behaviour);
  }
}

void Lifecycle::RunPendingStarts() {
  // Behaviours that become enabled during this pass start in it too.
  for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
    Behaviour* behaviour = pendingStarts[i].Get();
    if (behaviour == nullptr) {
      continue;
    }
    // Cleared even when Start is not run, so a behaviour disabled in the meantime is queued again
    // by its next Enter.
    behaviour->startQueued_ = false;
    if (!behaviour->started_ && behaviour->live_) {
      behaviour->started_ = true;
      Call(*behaviour, &Behaviour::Start);
    }
  }
  pendingStarts.clear();
}

void Lifecycle::ScheduleDestroy(Object& object, bool isGameObject, float delay) {
  // The due time is absolute: a delay of 1.5 asked for at time 10.0 is stored as 11.5.
  pendingDestroys.push_back(
      {object.handle(), isGameObject, Time::timeAsDouble() + static_cast<double>(delay)});
}

// OnDestroy and the removal wait for DestroyComponent, which then finds live_ false and does not
// repeat OnDisable.
void Lifecycle::BeginDestroy(Component& component) {
  if (Behaviour* behaviour = component.AsBehaviour()) {
    behaviour->destroying_ = true;
    RoutineScheduler::StopAll(behaviour->handle());
    if (behaviour->live_) {
      Leave(*behaviour);
    }
  }
}

void Lifecycle::DestroyComponent(Component& component) {
  GameObject& object = component.gameObject();
  if (Behaviour* behaviour = component.AsBehaviour()) {
    behaviour->destroying_ = true;
    RoutineScheduler::StopAll(behaviour->handle());
    if (behaviour->live_) {
      Leave(*behaviour);
    }
    if (behaviour->awoken_) {
      Call(*behaviour, &Behaviour::OnDestroy);
    }
  }
  auto& components = object.components_;
  for (auto it = components.begin(); it != components.end(); ++it) {
    if (it->get() == &component) {
      // Taken out before it dies, so that its destructor sees a consistent object.
      std::unique_ptr<Component> dying = std::move(*it);
      components.erase(it);
      return;
    }
  }
}

void Lifecycle::ForEachBehaviour(GameObject& object, void (*f)(Behaviour&)) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (Behaviour* behaviour = object.components_[i]->AsBehaviour()) {
      f(*behaviour);
    }
  }
  Transform& t = object.transform();
  for (std::size_t i = 0; i < t.children_.size(); ++i) {
    ForEachBehaviour(*t.children_[i], f);
  }
}

// Works in two passes over the subtree: live behaviours get OnDisable in the first, and OnDestroy
// follows in the second.
void Lifecycle::DestroyHierarchy(GameObject& object) {
  const Ref<GameObject> alive(object);
  ForEachBehaviour(object, [](Behaviour& behaviour) {
    behaviour.destroying_ = true;
    RoutineScheduler::StopAll(behaviour.handle());
    if (behaviour.live_) {
      Leave(behaviour);
    }
  });
  ForEachBehaviour(object, [](Behaviour& behaviour) {
    if (behaviour.awoken_) {
      // Cleared before the call, so a nested destruction of the same hierarchy does not run
      // OnDestroy again.
      behaviour.awoken_ = false;
      Call(behaviour, &Behaviour::OnDestroy);
    }
  });
  // A callback may have destroyed the object itself, and then the reference must not be touched.
  if (!alive) {
    return;
  }
  auto& owner = object.transform().Siblings();
  for (auto it = owner.begin(); it != owner.end(); ++it) {
    if (it->get() == &object) {
      std::unique_ptr<GameObject> dying = std::move(*it);
      owner.erase(it);
      return;
    }
  }
}

void Lifecycle::RunDeferredDestruction() {
  const double now = Time::timeAsDouble();
  std::size_t kept = 0;
  // Destructions asked for by OnDestroy are carried out in this pass too.
  for (std::size_t i = 0; i < pendingDestroys.size(); ++i) {
    // Taken as a copy, because callbacks may append to the vector and move its storage.
    const PendingDestroy pending = pendingDestroys[i];
    if (!Reached(now, pending.due)) {
      // Waiting entries are packed to the front; kept never exceeds i, so no unread entry is
      // overwritten. If only the second of three has to wait, it moves to index 0 and the vector
      // is cut to one.
      pendingDestroys[kept++] = pending;
      continue;
    }
    Object* target = ResolveHandle(pending.target);
    // The target is already gone, for example because it was scheduled twice.
    if (target == nullptr) {
      continue;
    }
    if (pending.isGameObject) {
      DestroyHierarchy(static_cast<GameObject&>(*target));
    } else {
      DestroyComponent(static_cast<Component&>(*target));
    }
  }
  pendingDestroys.resize(kept);
}

void Lifecycle::Clear() {
  pendingStarts.clear();
  pendingDestroys.clear();
}

}  // namespace engine::detail
