#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// A scene object: a name, a tag, an active flag and components in attachment order, the Transform
// always first. Game objects are made by Scene::CreateGameObject or Instantiate and owned by the
// scene (roots) or by their parent's Transform (children).
class GameObject final : public Object {
 public:
  GameObject(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const noexcept { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

  bool activeSelf() const noexcept { return activeSelf_; }
  // Own flag and every parent's.
  bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  // Activating runs Awake (the first time) and OnEnable through the subtree; deactivating runs
  // OnDisable and stops the routines of every behaviour that goes inactive.
  void SetActive(bool active);

  Transform& transform() const noexcept { return *transform_; }

  // Attaches a new component; on an active object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;

  // This object first (whatever its state), then the children depth first in sibling order;
  // inactive children and their subtrees are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its parents upwards.
  template <class T>
  T* GetComponentInParent() const;

  std::size_t componentCount() const noexcept { return components_.size(); }
  Component& GetComponentAt(std::size_t index) const { return *components_[index]; }

  // The active object with this name ("a/b" walks down from a root named a).
  static GameObject* Find(std::string_view name);

 private:
  friend class Scene;
  friend class Transform;
  friend class detail::Lifecycle;

  explicit GameObject(std::string name);
  // Copies name, tag and active flag only; Instantiate copies components and children.
  GameObject(const GameObject& other, int);

  Component& Attach(std::unique_ptr<Component> component, bool runCallbacks);

  template <class T, class F>
  void VisitHierarchy(bool includeInactive, F&& visit) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from Component");
  static_assert(!std::is_same_v<T, Transform>, "AddComponent: every object has its Transform");
  return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), true));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* found = ComponentCast<T>(component.get())) {
      return found;
    }
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& component : components_) {
    if (auto* found = ComponentCast<T>(component.get())) {
      out.push_back(found);
    }
  }
}

template <class T, class F>
void GameObject::VisitHierarchy(bool includeInactive, F&& visit) const {
  if (!visit(*this)) {
    return;
  }
  for (int i = 0; i < transform_->childCount(); ++i) {
    const GameObject& child = transform_->GetChild(i).gameObject();
    if (includeInactive || child.activeSelf_) {
      child.VisitHierarchy<T>(includeInactive, visit);
    }
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* result = nullptr;
  VisitHierarchy<T>(includeInactive, [&](const GameObject& object) {
    result = object.GetComponent<T>();
    return result == nullptr;
  });
  return result;
}

template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
  VisitHierarchy<T>(includeInactive, [&](const GameObject& object) {
    object.GetComponents<T>(out);
    return true;
  });
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren<T>(includeInactive, out);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace engine
