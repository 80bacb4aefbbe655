/*
 * Lays out, selects and loads the pencils of a shelf set. The selection is a single index in the
 * saved data and not a field of the set, so selecting in one set overwrites the choice made in
 * another. Before a pencil is given a new move, its running tweens are killed, so the latest call
 * decides where it ends. A null pencil link is skipped when moving or loading and counts as
 * locked.
 */
#include "game/Set.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "crafting/Pencil.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "game/Data.h"

int Set::selected() {
  return Data::pencil();
}

void Set::SetSelected(int index) {
  Data::SetPencil(index);
}

bool Set::allUnlocked() const {
  return std::all_of(pencils.begin(), pencils.end(), [](const engine::Ref<Pencil>& link) {
    const Pencil* p = link.Get();
    return p != nullptr && p->unlocked();
  });
}

bool Set::anyUnlocked() const {
  return std::any_of(pencils.begin(), pencils.end(), [](const engine::Ref<Pencil>& link) {
    const Pencil* p = link.Get();
    return p != nullptr && p->unlocked();
  });
}

glm::vec3 Set::GetPosition(int i) const {
  const auto n = static_cast<float>(pencils.size());
  // Three pencils with a step of 3 stand at y = 3, 0 and -3, so index 0 is at the top.
  return {0.0f, step * (n - 1.0f) / 2.0f - step * static_cast<float>(i), 0.0f};
}

void Set::Select(int index) {
  const int last = static_cast<int>(pencils.size()) - 1;
  // For an empty set last is -1; raising the upper bound to 0 keeps the range valid, and 0 is
  // saved.
  const int chosen = engine::Clamp(index, 0, std::max(last, 0));
  SetSelected(chosen);
  for (int i = 0; i <= last; ++i) {
    Pencil* shelved = pencils[static_cast<std::size_t>(i)].Get();
    if (shelved == nullptr) {
      continue;
    }
    engine::Transform& transform = shelved->transform();
    engine::Tweens::Kill(transform);
    if (i == chosen) {
      engine::Tweens::LocalMove(transform, GetPosition(i) + moveSelected, selectTime);
    } else {
      engine::Tweens::LocalMove(transform, GetPosition(i), selectTime);
      engine::Tweens::LocalRotateQuaternion(transform, glm::identity<glm::quat>(), selectTime);
    }
  }
}

// The saved selection stays as it was; only the pencils go back to rest, with their targets
// switched off.
void Set::DeselectAll() {
  for (std::size_t i = 0; i < pencils.size(); ++i) {
    Pencil* shelved = pencils[i].Get();
    if (shelved == nullptr) {
      continue;
    }
    engine::Transform& transform = shelved->transform();
    engine::Tweens::Kill(transform);
    shelved->ToggleTarget(false);
    engine::Tweens::LocalMove(transform, GetPosition(static_cast<int>(i)), selectTime);
    engine::Tweens::LocalRotateQuaternion(transform, glm::identity<glm::quat>(), selectTime);
  }
}

void Set::SelectFirstLocked() {
  const auto locked = std::find_if(
      pencils.begin(), pencils.end(),
      [](const engine::Ref<Pencil>& p) { return p.Get() == nullptr || !p.Get()->unlocked(); });
  // An empty set takes this path too, as the search finds nothing in it.
  if (locked == pencils.end()) {
    SetSelected(0);
    return;
  }
  Select(static_cast<int>(locked - pencils.begin()));
}

void Set::Load(int ignore) {
  StartRoutine(Loading(ignore));
}

engine::Routine Set::Loading(int ignore) {
  for (int i = 0; i < static_cast<int>(pencils.size()); ++i) {
    if (i == ignore) {
      continue;
    }
    Pencil* shelved = pencils[static_cast<std::size_t>(i)].Get();
    const Pencil* basic = basicPencil.Get();
    if (shelved != nullptr && basic != nullptr) {
      shelved->Load(*basic, i);
    }
    // Waiting after each pencil spreads the work over frames. The loop reads the size again after
    // every wait, so a list that has become shorter meanwhile ends it early.
    co_await engine::EndOfFrame{};
  }
}

void Set::Snap() {
  pencils.clear();
  const engine::Transform& own = transform();
  for (int i = 0; i < own.childCount(); ++i) {
    if (Pencil* shelved = own.GetChild(i).gameObject().GetComponent<Pencil>()) {
      pencils.emplace_back(*shelved);
    }
  }
  // This needs a second pass because GetPosition depends on the final number of pencils; placing
  // them while collecting would centre each on a row that is still too short.
  for (std::size_t i = 0; i < pencils.size(); ++i) {
    pencils[i].Get()->transform().SetLocalPosition(GetPosition(static_cast<int>(i)));
  }
}
