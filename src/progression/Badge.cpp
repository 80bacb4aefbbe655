/*
 * Dresses a badge in the material its score earns and keeps its ownership in the saved data under
 * the object's name, so a copy shares the flag only if it bears the same name.
 */
#include "progression/Badge.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Badges.h"

void Badge::SetMaterial(int score) {
  const Game* owner = game();
  const Badges* collection = owner != nullptr ? owner->badges.Get() : nullptr;
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (collection != nullptr && renderer != nullptr) {
    // Without a material for the score the renderer keeps the one it has.
    if (std::shared_ptr<engine::Material> material = collection->GetMaterial(score)) {
      renderer->SetSharedMaterial(std::move(material));
    }
  }
}

bool Badge::unlocked() const {
  return Data::GetBoolean(Data::BadgeKey(gameObject().name()), defaultUnlocked);
}

void Badge::SetUnlocked(bool value) {
  Data::SetBoolean(Data::BadgeKey(gameObject().name()), value);
}
