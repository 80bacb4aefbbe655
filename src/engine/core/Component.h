#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;
namespace detail {
class Lifecycle;
}

// Something attached to a game object. The object owns its components; a component reaches its
// object through gameObject() for as long as it is attached, which is its whole life in the scene.
class Component : public Object {
 public:
  Component() = default;
  // A copy is detached: Instantiate attaches it to the copied object.
  Component(const Component& other);
  ~Component() override;

  // Instantiate copies each component through this; Cloneable implements it for every component.
  virtual std::unique_ptr<Component> Clone() const = 0;

  GameObject& gameObject() const noexcept { return *gameObject_; }
  bool attached() const noexcept { return gameObject_ != nullptr; }
  Transform& transform() const noexcept;
  const std::string& name() const noexcept;

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class detail::Lifecycle;

  // Lets walks over an object's components find behaviours without a dynamic_cast.
  virtual Behaviour* AsBehaviour() noexcept { return nullptr; }

  GameObject* gameObject_ = nullptr;
};

}  // namespace engine
