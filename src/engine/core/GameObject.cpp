/*
 * Builds game objects around their Transform, tears them down and looks them up by name.
 * Components enter through Attach, which links them to the object before Lifecycle may run
 * callbacks on them; SetActive changes only the object's own flag and leaves the consequences to
 * Lifecycle::Refresh.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  Attach(std::make_unique<Transform>(), false);
}

// The copy has no components and a null transform_ until Attach is called on it.
GameObject::GameObject(const GameObject& other, int)
    : Object(other), name_(other.name_), tag_(other.tag_), activeSelf_(other.activeSelf_) {}

GameObject::~GameObject() {
  // Children first, taken out of the list before they die; then components, last attached first,
  // the Transform last.
  if (transform_ != nullptr) {
    auto children = std::move(transform_->children_);
    while (!children.empty()) {
      children.pop_back();
    }
  }
  while (!components_.empty()) {
    // Taken off the list before it dies, so its destructor no longer finds itself among the
    // components.
    std::unique_ptr<Component> dying = std::move(components_.back());
    components_.pop_back();
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  detail::Lifecycle::Refresh(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, bool runCallbacks) {
  Component& attached = *component;
  attached.gameObject_ = this;
  // The first component attached is cast without a check, so it must be the Transform.
  if (transform_ == nullptr) {
    transform_ = static_cast<Transform*>(&attached);
  }
  // The vector may reallocate here, but attached stays valid because the component itself does not
  // move.
  components_.push_back(std::move(component));
  if (runCallbacks) {
    if (Behaviour* behaviour = attached.AsBehaviour()) {
      detail::Lifecycle::Attached(*behaviour);
    }
  }
  return attached;
}

GameObject* GameObject::Find(std::string_view name) {
  const Scene& scene = Scene::current();
  const std::size_t slash = name.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = name.substr(0, slash);
    for (int i = 0; i < scene.rootCount(); ++i) {
      GameObject& root = scene.GetRoot(i);
      if (root.activeInHierarchy() && root.name() == rootName) {
        // For "a/b/c" the root is "a" and its Transform looks up "b/c"; if that fails, the next
        // root named "a" is tried.
        Transform* found = root.transform().Find(name.substr(slash + 1));
        if (found != nullptr && found->gameObject().activeInHierarchy()) {
          return &found->gameObject();
        }
      }
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  scene.VisitActive([&](const GameObject& object) {
    if (object.name() == name) {
      found = const_cast<GameObject*>(&object);
    }
    return found == nullptr;
  });
  return found;
}

}  // namespace engine
