#include "progression/Badge.h"

#include "engine/core/GameObject.h"
#include "game/Data.h"

void Badge::SetMaterial(int) {}

bool Badge::unlocked() const {
  return Data::GetBoolean(Data::BadgeKey(gameObject().name()), defaultUnlocked);
}

void Badge::SetUnlocked(bool value) {
  Data::SetBoolean(Data::BadgeKey(gameObject().name()), value);
}
