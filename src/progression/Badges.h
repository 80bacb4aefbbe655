#pragma once

#include <memory>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Button;
class Image;
class Material;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

class AdButton;
class Badge;

// The badges panel: three groups on three tabs (collection, shop, mystery), the chosen badge,
// shop purchases and the money offer. It also owns the score thresholds and the quality
// materials that colour a badge by its pencil's score. The calls the controller and the shelf
// make are virtual so that their tests can stand in for the panel.
//
// The component's enabled flag is its input lock: it is off while a purchase or the money
// reward runs.
class Badges : public engine::Cloneable<Badges, BasicBehaviour> {
 public:
  static constexpr int groupSize = 1000;    // badge code = groupSize × group + position
  static constexpr int moneyReward = 2000;  // paid by the money offer

  // Builds the three pages of cells from the badges and the templates.
  void Fill();

  // Hides the panel, sets the HUD icon and translates the cells' labels.
  virtual void Initialize();
  virtual void Show();
  virtual void Hide();

  // Replaces the HUD icon (Game::badgesIcon) by a copy of the chosen badge.
  void UpdateIcon();
  void SetTab(int tab);
  // Value change of any cell; acts only when the cell was switched on.
  void Select(engine::Toggle& badgeToggle);
  // The unlock button: buys the highlighted shop badge.
  void Unlock();
  void FinishUnlock();
  // Owns and chooses badge `index`.
  virtual void UnlockAndSelect(int index);
  // The reward of the money offer.
  void GetMoney();

  // The badge of a code (1000 × group + position), or null while its group holds none.
  virtual Badge* GetBadge(int index) const;
  // The quality material of a score, or null while there are no materials.
  std::shared_ptr<engine::Material> GetMaterial(int score) const;
  // The code of a mystery badge not yet owned, drawn uniformly, or -1 when every one is owned.
  virtual int GetRandomMistery() const;
  // The cell of `selected`, or null.
  engine::Toggle* GetSelectedToggle() const;

  void UpdateTab();
  void UpdateUnlocks(const std::vector<engine::Ref<Badge>>& badges,
                     const std::vector<engine::Ref<engine::Toggle>>& toggles);
  void UpdateUnlockAndSeletion();

  const std::vector<engine::Ref<Badge>>& collection() const { return collection1; }
  const std::vector<engine::Ref<engine::Toggle>>& collectionToggles() const {
    return collectionToggles1;
  }
  // The cells of the tab on show.
  const std::vector<engine::Ref<engine::Toggle>>& toggles() const;

  std::vector<engine::Ref<engine::Button>> tabs;
  std::vector<engine::Ref<engine::RectTransform>> pages;  // collection, shop, mystery
  // Collection badge i belongs to pencil set i.
  std::vector<engine::Ref<Badge>> collection1;
  std::vector<engine::Ref<Badge>> shop;
  std::vector<engine::Ref<Badge>> mystery;
  // One cell per badge of the group, in the same order; built by Fill.
  std::vector<engine::Ref<engine::Toggle>> collectionToggles1;
  std::vector<engine::Ref<engine::Toggle>> shopToggles;
  std::vector<engine::Ref<engine::Toggle>> mysteryToggles;
  engine::Ref<engine::Toggle> togglePrefab;  // a cell, with a child named "Place"
  engine::Ref<engine::Text> costPrefab;      // a cell's price or condition label
  engine::Ref<engine::Button> unlockButton;
  engine::Ref<engine::Image> selection;  // the marker on the chosen badge's cell
  engine::Ref<AdButton> moneyButton;
  engine::Ref<engine::Text> moneyText;  // the money offer's label; paid money flies from it
  // Ascending score marks: the pass mark, the silver mark and the gold mark.
  std::vector<int> thresholds{60, 80, 95};
  // One per threshold: the badge's material by quality level.
  std::vector<std::shared_ptr<engine::Material>> materials;
  int tab = 0;       // 0 collection, 1 shop, 2 mystery
  int selected = 0;  // code of the highlighted cell

 private:
  // The end of the money offer's reward, once the balance has reached `paid`.
  engine::Routine MoneyPaid(int paid);
  // Moves the marker onto the cell of the chosen badge in the tab on show.
  void PlaceSelection();
};
