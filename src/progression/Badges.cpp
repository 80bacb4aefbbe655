#include "progression/Badges.h"

#include "engine/render/Material.h"
#include "engine/ui/Toggle.h"
#include "progression/Badge.h"

void Badges::Fill() {}
void Badges::Initialize() {}
void Badges::Show() {}
void Badges::Hide() {}
void Badges::UpdateIcon() {}
void Badges::SetTab(int) {}
void Badges::Select(engine::Toggle&) {}
void Badges::Unlock() {}
void Badges::FinishUnlock() {}
void Badges::UnlockAndSelect(int) {}
void Badges::GetMoney() {}

Badge* Badges::GetBadge(int) const {
  return nullptr;
}

std::shared_ptr<engine::Material> Badges::GetMaterial(int) const {
  return nullptr;
}

int Badges::GetRandomMistery() const {
  return -1;
}

engine::Toggle* Badges::GetSelectedToggle() const {
  return nullptr;
}

const std::vector<engine::Ref<engine::Toggle>>& Badges::toggles() const {
  return collectionToggles1;
}

void Badges::UpdateTab() {}
void Badges::UpdateUnlocks(const std::vector<engine::Ref<Badge>>&,
                           const std::vector<engine::Ref<engine::Toggle>>&) {}
void Badges::UpdateUnlockAndSeletion() {}
