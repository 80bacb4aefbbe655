/*
 * Runs the badge collection panel: three pages of cells, the choice of a badge, and the ways to
 * obtain one. Fill builds the cells, and Initialize then translates their labels. A badge is
 * addressed by a code, 1000 times its group plus its position, and cell i of a page stands for
 * badge i of the group. The code in selected is what the player is looking at, while Data::badge()
 * is the badge in use; UpdateUnlockAndSeletion copies the first to the second once the badge is
 * owned. While money is in flight the component is disabled, which serves as a lock.
 */
#include "progression/Badges.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "crafting/Effect.h"
#include "crafting/Pencil.h"
#include "engine/anim/TransformTweens.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/L10n.h"
#include "game/Set.h"
#include "progression/AdButton.h"
#include "progression/Analytics.h"
#include "progression/Badge.h"

namespace {

constexpr float kMoneyDelay = 0.75f;  // the money offer's label comes back after the flight
// A badge model faces the player from inside its cell and on the HUD.
constexpr glm::vec3 kFacing{0.0f, 180.0f, 0.0f};

template <class T>
void SetShown(const engine::Ref<T>& link, bool show) {
  if (T* component = link.Get()) {
    component->gameObject().SetActive(show);
  }
}

void ShowChild(const engine::Toggle& cell, std::string_view name, bool show) {
  if (engine::Transform* child = cell.transform().Find(name)) {
    child->gameObject().SetActive(show);
  }
}

void Click() {
  if (Effect* effects = BasicBehaviour::effect.Get()) {
    effects->Click();
  }
}

// The place of a code in a group of `length`: the code mod 1000, reduced by the length when the
// group has any. The reduction never goes below zero, so a negative code (only damaged data holds
// one) wraps back from the group's end instead of pointing before its start.
int Position(int code, std::size_t length) {
  const int position = code % Badges::groupSize;
  // An empty group has no length to reduce by. The raw position is returned, and At then answers
  // null for it.
  if (length == 0) {
    return position;
  }
  const int n = static_cast<int>(length);
  // In a group of 5, code 1007 gives position 7 and then place 2; code -1 gives -1 and then place
  // 4.
  return (position % n + n) % n;
}

// Null stands for a position outside the list as well as for a link whose object is gone.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int position) {
  return position >= 0 && position < static_cast<int>(list.size())
             ? list[static_cast<std::size_t>(position)].Get()
             : nullptr;
}

// The group of a code: collection from -999 to 999, shop from 1000 to 1999, mystery otherwise.
template <class T>
T* ByCode(int index, const std::vector<engine::Ref<T>>& collection,
          const std::vector<engine::Ref<T>>& shop, const std::vector<engine::Ref<T>>& mystery) {
  const std::vector<engine::Ref<T>>& group = index >= -999 && index <= 999    ? collection
                                             : index >= 1000 && index <= 1999 ? shop
                                                                              : mystery;
  return At(group, Position(index, group.size()));
}

// The name of pencil set i, whose collection badge is badge i; empty past the last set.
std::string SetName(const Game* owner, std::size_t i) {
  const ::Set* shown =
      owner != nullptr && i < owner->sets().size() ? owner->sets()[i].Get() : nullptr;
  return shown != nullptr ? shown->gameObject().name() : std::string();
}

}  // namespace

// Builds all three pages from the two templates. It can be called again, because old cells are
// destroyed first. The labels are written in their untranslated form, so Initialize has to run
// afterwards.
void Badges::Fill() {
  engine::Toggle* prefab = togglePrefab.Get();
  const engine::Text* label = costPrefab.Get();
  if (prefab == nullptr || label == nullptr) {
    engine::Log::Warning("Badges: no cell or label template, the pages stay empty");
    return;
  }
  prefab->gameObject().SetActive(false);
  const Game* owner = game();
  const auto fillGroup = [&](const std::vector<engine::Ref<Badge>>& badges, std::size_t page,
                             std::vector<engine::Ref<engine::Toggle>>& cells) {
    for (const engine::Ref<engine::Toggle>& cell : cells) {
      if (engine::Toggle* old = cell.Get()) {
        engine::Destroy(old->gameObject());
      }
    }
    cells.clear();
    engine::RectTransform* holder = page < pages.size() ? pages[page].Get() : nullptr;
    engine::Transform* parent = holder != nullptr ? &holder->transform() : nullptr;
    for (std::size_t i = 0; i < badges.size(); ++i) {
      const Badge* badge = badges[i].Get();
      // Cell i stands for badge i, so no badge may be missing from its group.
      ENGINE_ASSERT(badge != nullptr, "Badges::Fill: a group lists a destroyed badge");
      engine::Toggle& cell = engine::Instantiate(*prefab, parent);
      cell.gameObject().SetActive(true);
      cell.gameObject().SetName(badge->gameObject().name());
      if (engine::Transform* place = cell.transform().Find("Place")) {
        Badge& copy = engine::Instantiate(*badge, place);
        // The name is the key under which ownership is stored, so the copy has to carry the
        // original's name to read the same flag.
        copy.gameObject().SetName(badge->gameObject().name());
        copy.transform().SetLocalPosition(glm::vec3(0.0f));
        copy.transform().SetLocalEulerAngles(kFacing);
        if (auto* sparkle =
                copy.gameObject().GetComponentInChildren<engine::ParticleSystemRenderer>(true)) {
          sparkle->sortingOrder = 1;
          sparkle->transform().SetLocalScale(glm::vec3(0.75f));
        }
      }
      engine::Text& cost = engine::Instantiate(*label, &cell.transform());
      // Initialize and UpdateUnlocks look this label up by its name.
      cost.gameObject().SetName("Cost");
      switch (badge->type) {
        case BadgeType::Collection:
          cost.text = "unlock " + SetName(owner, i);
          break;
        case BadgeType::Shop:
          // The dollar sign is literal text here and {0} is the cost, so 1000 gives $1000.
          // Initialize later replaces the sign with the local currency.
          cost.text = fmt::format("${0}", badge->cost);
          break;
        case BadgeType::Mystery:
          cost.text = "get from box";
          break;
      }
      // The listener holds links rather than references, since the panel or the cell may be gone
      // when it fires. It ignores the new value because Select reads the state from the cell.
      const engine::Ref<Badges> self(*this);
      const engine::Ref<engine::Toggle> link(cell);
      cell.onValueChanged.AddListener([self, link](bool) {
        Badges* panel = self.Get();
        engine::Toggle* changed = link.Get();
        if (panel != nullptr && changed != nullptr) {
          panel->Select(*changed);
        }
      });
      cells.emplace_back(cell);
    }
  };
  // The page numbers are also the tab numbers and the thousands of the codes, so this order must
  // agree with toggles() and ByCode.
  fillGroup(collection1, 0, collectionToggles1);
  fillGroup(shop, 1, shopToggles);
  fillGroup(mystery, 2, mysteryToggles);
}

void Badges::Initialize() {
  gameObject().SetActive(false);
  UpdateIcon();
  const Game* owner = game();
  const auto label = [](const engine::Ref<engine::Toggle>& cell) -> engine::Text* {
    const engine::Toggle* toggle = cell.Get();
    engine::Transform* cost = toggle != nullptr ? toggle->transform().Find("Cost") : nullptr;
    return cost != nullptr ? cost->gameObject().GetComponent<engine::Text>() : nullptr;
  };
  for (std::size_t i = 0; i < collectionToggles1.size(); ++i) {
    engine::Text* text = label(collectionToggles1[i]);
    if (text != nullptr) {
      text->text = L10n::T("unlock") + " " + L10n::T(SetName(owner, i));
    }
  }
  const std::string currency = L10n::T("$");
  for (const engine::Ref<engine::Toggle>& cell : shopToggles) {
    if (engine::Text* text = label(cell)) {
      // The search resumes behind the inserted text, or a currency that itself contains the sign
      // would be replaced forever. With US$ for the sign, $1000 becomes US$1000 and the next
      // search starts at 3.
      for (std::size_t at = text->text.find('$'); at != std::string::npos;
           at = text->text.find('$', at + currency.size())) {
        text->text.replace(at, 1, currency);
      }
    }
  }
  for (const engine::Ref<engine::Toggle>& cell : mysteryToggles) {
    if (engine::Text* text = label(cell)) {
      text->text = L10n::T("get from box");
    }
  }
}

// Replaces the badge on the HUD with a copy of the one in use. Call it after Data::SetBadge, as it
// reads the saved code. If either the old icon or the chosen badge is missing, nothing changes.
void Badges::UpdateIcon() {
  Game* owner = game();
  Badge* old = owner != nullptr ? owner->badgesIcon.Get() : nullptr;
  const Badge* chosen = GetBadge(Data::badge());
  if (old == nullptr || chosen == nullptr) {
    return;
  }
  // The copy is made while the old icon still exists, because the old one supplies the parent.
  Badge& copy = engine::Instantiate(*chosen, old->transform().parent());
  copy.gameObject().SetName(chosen->gameObject().name());
  copy.transform().SetLocalPosition(glm::vec3(0.0f));
  copy.transform().SetLocalEulerAngles(kFacing);
  if (auto* sparkle = copy.gameObject().GetComponentInChildren<engine::ParticleSystem>(true)) {
    engine::Destroy(sparkle->gameObject());
  }
  engine::Destroy(old->gameObject());
  // The link moves to the copy, so that the next update finds and replaces it.
  owner->badgesIcon = copy;
}

void Badges::Show() {
  gameObject().SetActive(true);
  // Code 1003 opens tab 1, and its cell is at position 3. The tab must be set before toggles() is
  // used below, since that picks the list by tab.
  tab = Data::badge() / groupSize;
  selected = Data::badge();
  UpdateTab();
  UpdateUnlocks(collection1, collectionToggles1);
  UpdateUnlocks(shop, shopToggles);
  UpdateUnlocks(mystery, mysteryToggles);
  for (const auto* cells : {&collectionToggles1, &shopToggles, &mysteryToggles}) {
    for (const engine::Ref<engine::Toggle>& cell : *cells) {
      if (engine::Toggle* toggle = cell.Get()) {
        // Changed without notification: otherwise the cell that is switched on would go through
        // Select, with its click and a second update.
        toggle->SetIsOnWithoutNotify(false);
      }
    }
  }
  if (engine::Toggle* cell = At(toggles(), Position(selected, toggles().size()))) {
    cell->SetIsOnWithoutNotify(true);
  }
  UpdateUnlockAndSeletion();
}

void Badges::Hide() {
  gameObject().SetActive(false);
  const Game* owner = game();
  Pencil* current = pencil.Get();
  // In the Finish stage the pencil takes over the badge in use. A badge that was looked at but is
  // not owned has not been saved, so it does not get onto the pencil.
  if (owner != nullptr && owner->stage == Stage::Finish && current != nullptr) {
    current->badgeIndex = Data::badge();
    current->CreateBadge();
  }
}

void Badges::SetTab(int value) {
  Click();
  tab = value;
  UpdateTab();
  // UpdateTab has hidden both buttons. They are decided again only on the page that holds the
  // selection; on another page they would refer to a badge out of sight.
  if (tab == selected / groupSize) {
    UpdateUnlockAndSeletion();
  }
}

void Badges::Select(engine::Toggle& badgeToggle) {
  // Switching a cell off fires the same listener and is not a choice.
  if (!badgeToggle.isOn()) {
    return;
  }
  Click();
  // The cells of all three pages act as one radio group, so choosing on one page also clears a
  // mark on the others.
  for (const auto* cells : {&collectionToggles1, &shopToggles, &mysteryToggles}) {
    for (const engine::Ref<engine::Toggle>& cell : *cells) {
      engine::Toggle* toggle = cell.Get();
      if (toggle != nullptr && toggle != &badgeToggle) {
        toggle->SetIsOnWithoutNotify(false);
      }
    }
  }
  const std::vector<engine::Ref<engine::Toggle>>& shown = toggles();
  const auto found =
      std::find(shown.begin(), shown.end(), engine::Ref<engine::Toggle>(badgeToggle));
  if (found == shown.end()) {
    return;
  }
  // The third cell of the shop page has index 2 and gives 2 + 1000 × 1 = 1002.
  selected = static_cast<int>(found - shown.begin()) + groupSize * tab;
  UpdateUnlockAndSeletion();
}

// Buys the selected shop badge. The component is disabled from here until FinishUnlock, so a
// second press during the flight returns at once and cannot pay twice. The badge is marked as
// owned in the completion given to RemoveMoney, not here.
void Badges::Unlock() {
  if (!enabled()) {
    return;
  }
  SetEnabled(false);
  Click();
  Game* owner = game();
  const Badge* badge = GetBadge(selected);
  const engine::Toggle* cell = GetSelectedToggle();
  const engine::Text* balance = owner != nullptr ? owner->moneyText.Get() : nullptr;
  // The button only shows for a shop badge not owned that the balance covers; a press that
  // reaches here otherwise (a stale frame) spends nothing.
  if (balance == nullptr || badge == nullptr || cell == nullptr || badge->unlocked() ||
      Data::money() < badge->cost) {
    // The lock has to be released on this way out too, as no completion will do it.
    SetEnabled(true);
    UpdateUnlockAndSeletion();
    return;
  }
  const engine::Transform* space = balance->transform().parent();
  const glm::vec3 world = cell->transform().position();
  // RemoveMoney gets the cell's place in the local space of the balance label's parent; without a
  // parent, world and local space are the same.
  const glm::vec3 target = space != nullptr ? space->InverseTransformPoint(world) : world;
  const engine::Ref<Badges> self(*this);
  owner->RemoveMoney(target, badge->cost, [self] {
    if (Badges* panel = self.Get()) {
      panel->FinishUnlock();
    }
  });
}

void Badges::FinishUnlock() {
  SetEnabled(true);
  // This saves the badge as the one in use, which PlaceSelection reads next, so the two calls
  // cannot change places.
  UnlockAndSelect(selected);
  PlaceSelection();
  if (engine::Toggle* cell = GetSelectedToggle()) {
    engine::Tweens::PunchScale(cell->transform(), glm::vec3(0.2f), 0.25f, 10, 1.0f);
    ShowChild(*cell, "Place", true);
    ShowChild(*cell, "Cost", false);
  }
  // The badge is now owned, so this hides both offer buttons.
  UpdateUnlockAndSeletion();
}

// Gives the player the badge with this code and puts it to use. The code may belong to any group
// and need not be the one selected in the panel.
void Badges::UnlockAndSelect(int index) {
  if (Effect* effects = effect.Get()) {
    effects->Money();
  }
  Data::SetBadge(index);
  if (Badge* badge = GetBadge(index)) {
    badge->SetUnlocked(true);
  }
  UpdateIcon();
  Analytics::Event(fmt::format("Badges:Unlock:{0}", index));
}

void Badges::GetMoney() {
  SetEnabled(false);
  // The balance to wait for is worked out before AddMoney starts. From 300 with a reward of 500,
  // MoneyPaid waits for 800; read later, the balance might already hold the reward and the sum
  // would count it twice.
  const int paid = Data::money() + moneyReward;
  if (Game* owner = game()) {
    const engine::Text* label = moneyText.Get();
    owner->AddMoney(label != nullptr ? label->transform().position() : glm::vec3(0.0f),
                    moneyReward);
  }
  SetShown(moneyText, false);
  StartRoutine(MoneyPaid(paid));
}

// Holds the lock that GetMoney took until the reward is in the balance. Choosing the buttons
// earlier would still compare the old balance with the cost and could offer money again.
engine::Routine Badges::MoneyPaid(int paid) {
  co_await engine::Seconds{kMoneyDelay};
  // The flight takes as long and pays only when it lands, after the frame's routines; the
  // buttons are chosen from the balance with the reward in it.
  co_await engine::Until{[paid] { return Data::money() >= paid; }};
  SetEnabled(true);
  SetShown(moneyText, true);
  UpdateUnlockAndSeletion();
}

Badge* Badges::GetBadge(int index) const {
  return ByCode(index, collection1, shop, mystery);
}

// Uses the same mapping as GetBadge, so badge and cell match as long as Fill has made one cell per
// badge. Unlike PlaceSelection it goes by the code and not by the open tab.
engine::Toggle* Badges::GetSelectedToggle() const {
  return ByCode(selected, collectionToggles1, shopToggles, mysteryToggles);
}

// Picks the material by score. The thresholds must ascend: the first one above the score, starting
// from the second, ends the search. With 0, 50 and 80, a score of 65 passes 50, stops at 80 and
// gives level 1; a score of 90 stops nowhere and gets the last material. The first threshold is
// not compared, so lower scores get level 0.
std::shared_ptr<engine::Material> Badges::GetMaterial(int score) const {
  if (materials.empty()) {
    return nullptr;
  }
  std::size_t level = materials.size() - 1;
  for (std::size_t i = 1; i < thresholds.size(); ++i) {
    if (score < thresholds[i]) {
      level = i - 1;
      break;
    }
  }
  // Keeps the index valid when there are more thresholds than materials.
  return materials[std::min(level, materials.size() - 1)];
}

// Returns the code of a mystery badge not yet owned, such as 2003 for the fourth, or -1 when none
// is left. Test for -1 before using the result as a code, because GetBadge would wrap it to the
// last collection badge.
int Badges::GetRandomMistery() const {
  std::vector<int> locked;
  for (std::size_t i = 0; i < mystery.size(); ++i) {
    const Badge* badge = mystery[i].Get();
    if (badge != nullptr && !badge->unlocked()) {
      locked.push_back(2 * groupSize + static_cast<int>(i));
    }
  }
  // This also keeps the remainder below from dividing by zero.
  if (locked.empty()) {
    return -1;
  }
  const auto pick = static_cast<std::size_t>(engine::Random::Next() % locked.size());
  return locked[pick];
}

// Hangs the marker on the cell of the badge in use. The cell is looked up on the open page, so the
// tab has to be the one of the saved badge.
void Badges::PlaceSelection() {
  engine::Image* marker = selection.Get();
  engine::Toggle* chosen = At(toggles(), Position(Data::badge(), toggles().size()));
  if (marker != nullptr && chosen != nullptr) {
    marker->transform().SetParent(&chosen->transform(), false);
    marker->transform().SetLocalPosition(glm::vec3(0.0f));
  }
}

const std::vector<engine::Ref<engine::Toggle>>& Badges::toggles() const {
  return tab == 0 ? collectionToggles1 : tab == 1 ? shopToggles : mysteryToggles;
}

// Shows the page of the current tab alone. Both buttons are left hidden, and the caller decides
// whether they come back through UpdateUnlockAndSeletion.
void Badges::UpdateTab() {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SetShown(pages[i], static_cast<int>(i) == tab);
  }
  SetShown(unlockButton, false);
  SetShown(moneyButton, false);
}

void Badges::UpdateUnlocks(const std::vector<engine::Ref<Badge>>& badges,
                           const std::vector<engine::Ref<engine::Toggle>>& cells) {
  // Stops at the shorter list, so pages that have not been filled are simply left alone.
  for (std::size_t i = 0; i < badges.size() && i < cells.size(); ++i) {
    const Badge* badge = badges[i].Get();
    const engine::Toggle* cell = cells[i].Get();
    if (badge != nullptr && cell != nullptr) {
      ShowChild(*cell, "Place", badge->unlocked());
      ShowChild(*cell, "Cost", !badge->unlocked());
    }
  }
}

void Badges::UpdateUnlockAndSeletion() {
  const Badge* badge = GetBadge(selected);
  const bool owned = badge != nullptr && badge->unlocked();
  const bool onSale = badge != nullptr && !owned && tab == static_cast<int>(BadgeType::Shop);
  // At most one button shows. For a cost of 1000, a balance of 1000 offers the purchase and 999
  // the money. An owned badge, or one from another page, gets neither.
  SetShown(unlockButton, onSale && Data::money() >= badge->cost);
  SetShown(moneyButton, onSale && Data::money() < badge->cost);
  // A locked badge stays a mere preview: the saved choice, the marker and the HUD icon remain with
  // the last badge in use.
  if (!owned) {
    return;
  }
  // Saved first, because both calls below read the badge from Data.
  Data::SetBadge(selected);
  PlaceSelection();
  UpdateIcon();
}
