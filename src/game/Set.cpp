#include "game/Set.h"

#include <algorithm>

#include "crafting/Pencil.h"

bool Set::allUnlocked() const {
  return std::all_of(pencils.begin(), pencils.end(), [](const engine::Ref<Pencil>& pencil) {
    const Pencil* p = pencil.Get();
    return p == nullptr || p->unlocked();
  });
}

bool Set::anyUnlocked() const {
  return std::any_of(pencils.begin(), pencils.end(), [](const engine::Ref<Pencil>& pencil) {
    const Pencil* p = pencil.Get();
    return p != nullptr && p->unlocked();
  });
}
