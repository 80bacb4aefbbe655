/*
 * Resolves the shared Game, Ad and Viewer lazily: a live link is returned as it stands, while an
 * empty one triggers a scene search whose result is stored.
 */
#include "game/BasicBehaviour.h"

#include "engine/core/Scene.h"
#include "game/Game.h"
#include "game/Viewer.h"
#include "progression/Ad.h"

namespace {

template <class T>
T* FindAgainWhenGone(engine::Ref<T>& link) {
  if (!link) {
    link = engine::FindObjectOfType<T>();
  }
  return link.Get();
}

}  // namespace

Game* BasicBehaviour::game() {
  return FindAgainWhenGone(_game);
}

Ad* BasicBehaviour::ad() {
  return FindAgainWhenGone(_ad);
}

Viewer* BasicBehaviour::viewer() {
  return FindAgainWhenGone(_viewer);
}
