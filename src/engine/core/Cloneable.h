#pragma once

#include <memory>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"

namespace engine {

// The one implementation of Component::Clone: a copy made by copy construction of the concrete
// class. Every component derives through it, naming itself and its base:
//   class Spinner : public Cloneable<Spinner, Behaviour> { ... };
// A class derived from a cloneable component derives through Cloneable<Itself, ThatComponent> in
// turn; one that does not would be copied as its base, which the check in Clone reports.
template <class Derived, class Base>
class Cloneable : public Base {
 public:
  using Base::Base;

  std::unique_ptr<Component> Clone() const override {
    ENGINE_ASSERT(typeid(*this) == typeid(Derived),
                  "Component::Clone: the component's class does not derive through "
                  "Cloneable<Itself, Base>, so its copy would lose the derived part");
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
