#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

// The base of a service component that exists once: T names itself (class CoroutinesHolder :
// public MonoSingleton<CoroutinesHolder>) and gives the name of the object made for it,
//   static constexpr std::string_view kClassName = "CoroutinesHolder";
//
// Hooks: OnAwake runs from the engine's Awake, and only in the component that is the instance; a
// duplicate removes itself and runs nothing more. Start and OnDestroy are the engine's own and do
// nothing here. Per-frame calls are declared with AddFrameCalls, as for any behaviour.
template <class T>
class MonoSingleton : public engine::Cloneable<T, engine::Behaviour> {
 public:
  // The single instance, found in the scene or made on first use: the first active T found
  // (by instance id) becomes it and every further one found is destroyed (the component, not its
  // object); with none, a new root object named T::kClassName gets a T.
  static T& Instance();

  // The topmost ancestor of target, the one without a parent (target itself for a root).
  static engine::Transform& GetRootTransform(engine::Transform& target);

 protected:
  virtual void OnAwake() {}

 private:
  // The first to wake becomes the instance and its root survives scene changes; a duplicate
  // destroys itself.
  void Awake() final;

  static inline engine::Ref<T> _instance;
};

template <class T>
T& MonoSingleton<T>::Instance() {
  static_assert(std::is_base_of_v<MonoSingleton<T>, T>, "T derives from MonoSingleton<T>");
  if (T* instance = _instance.Get()) {
    return *instance;
  }
  const std::vector<T*> found = engine::FindObjectsOfType<T>();
  if (found.empty()) {
    // Its Awake makes it the instance.
    return engine::Scene::current()
        .CreateGameObject(std::string(T::kClassName))
        .template AddComponent<T>();
  }
  _instance = found.front();
  for (std::size_t i = 1; i < found.size(); ++i) {
    engine::Destroy(*found[i]);
  }
  return *found.front();
}

template <class T>
engine::Transform& MonoSingleton<T>::GetRootTransform(engine::Transform& target) {
  engine::Transform* root = &target;
  while (root->parent() != nullptr) {
    root = root->parent();
  }
  return *root;
}

template <class T>
void MonoSingleton<T>::Awake() {
  T* self = static_cast<T*>(this);
  if (!_instance) {
    _instance = self;
    engine::Scene::current().DontDestroyOnLoad(GetRootTransform(this->transform()).gameObject());
  } else if (_instance.Get() != self) {
    engine::Destroy(*this);
    return;
  }
  OnAwake();
}
