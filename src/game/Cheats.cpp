/*
 * Debug shortcuts that add money, unlock pencils, colours and badges, switch the ad policy and
 * rewrite the anti-addiction record. Initialize hides the button panel and Show opens it after
 * repeated calls. The handlers reach the game's objects through weak links and skip whatever is
 * gone.
 */
#include "game/Cheats.h"

#include <cstddef>

#include <glm/vec3.hpp>

#include "crafting/Effect.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/WorldText.h"
#include "game/DateTime.h"
#include "game/Game.h"
#include "game/GameData/AntiAddic.h"
#include "game/Set.h"
#include "progression/Ad.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/PencilStage.h"
#include "services/native/TavroLogger.h"

namespace {

using Scripts::Services::DateTime;
using Scripts::Services::DateTimeKind;
using Scripts::Services::GameData::AntiAddic;

void Click() {
  if (Effect* feedback = BasicBehaviour::effect.Get()) {
    feedback->Click();
  }
}

void UnlockAll(const std::vector<engine::Ref<Badge>>& group) {
  for (const engine::Ref<Badge>& link : group) {
    if (Badge* badge = link.Get()) {
      badge->SetUnlocked(true);
    }
  }
}

}  // namespace

void Cheats::Initialize() {
  if (engine::GameObject* panel = buttons.Get()) {
    panel->SetActive(false);
  }
}

void Cheats::Show() {
  counter += 1;
  // Counting from 0, the tenth call opens the panel. With debug off the count is not reset, so the
  // first call after debug comes on can open it at once.
  if (counter > 9 && TavroLogger::GetDebug()) {
    if (engine::GameObject* panel = buttons.Get()) {
      panel->SetActive(true);
    }
    counter = 0;
  }
}

void Cheats::Money() {
  Click();
  if (Game* controller = game()) {
    controller->AddMoney(glm::vec3(0.0f), kMoney);
  }
}

void Cheats::Pencils() {
  Click();
  const Game* controller = game();
  if (controller == nullptr) {
    return;
  }
  for (const engine::Ref<::Set>& link : controller->sets()) {
    const ::Set* shelfSet = link.Get();
    if (shelfSet == nullptr) {
      continue;
    }
    for (const engine::Ref<Pencil>& pencilLink : shelfSet->pencils) {
      if (Pencil* made = pencilLink.Get()) {
        // The unlock follows the deletion, so nothing it stores can be wiped by it.
        made->DeleteSave();
        made->SetUnlocked(true);
      }
    }
  }
}

void Cheats::Colors() {
  Click();
  const Game* controller = game();
  const PencilStage* colours = controller != nullptr ? controller->pencilStage.Get() : nullptr;
  if (colours == nullptr) {
    return;
  }
  for (std::size_t shape = 0; shape < colours->pencils.size(); ++shape) {
    PencilStage::Unlocked(static_cast<int>(shape), true);
    // There may be fewer cost labels than pencils; a shape without one is still unlocked.
    if (shape < colours->costs.size()) {
      if (engine::WorldText* label = colours->costs[shape].Get()) {
        label->gameObject().SetActive(false);
      }
    }
  }
}

void Cheats::Badges() {
  Click();
  const Game* controller = game();
  // The leading :: is needed because inside this class plain Badges names the method.
  const ::Badges* collection = controller != nullptr ? controller->badges.Get() : nullptr;
  if (collection == nullptr) {
    return;
  }
  UnlockAll(collection->collection1);
  UnlockAll(collection->shop);
  UnlockAll(collection->mystery);
}

void Cheats::NoAd() {
  Click();
  if (Ad* policy = ad()) {
    policy->NoAd();
  }
}

void Cheats::YesAd() {
  Click();
  if (Ad* policy = ad()) {
    policy->YesAd();
  }
}

void Cheats::ResetCerTime() {
  // Overwrites the stored time with the fixed kShortAllowance, whatever was left before.
  AntiAddic::SetSaveAuthFaileTime(kShortAllowance);
}

void Cheats::ResetCerDay() {
  const DateTime now = AntiAddic::Now();
  // Steps back exactly one day in ticks, so 15:00 today is stored as 15:00 yesterday and the last
  // check appears a day old.
  AntiAddic::SetCheckAntiaddicDateTime(
      DateTime(now.ticks() - DateTime::kTicksPerDay, DateTimeKind::Local));
}
