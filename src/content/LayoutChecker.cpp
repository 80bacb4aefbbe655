/*
 * Checks the rules that tie the layout's elements to each other and to the fixed tables of
 * LayoutChecker. One pass in file order tests each element against those listed before it and
 * records which roles are filled; a second step then looks for roles left empty and for a wrong
 * number of badge tabs or pages. Problems are collected rather than thrown, so one run reports
 * them all.
 */
#include "content/LayoutChecker.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>

#include <glm/vec2.hpp>

namespace {

template <class List>
bool Contains(const List& list, std::string_view value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

using RoleTable = std::span<const LayoutRole>;
constexpr RoleTable kRoleTables[] = {LayoutChecker::kRoles, LayoutChecker::kBadgeRoles};

// Searches the screen's roles, then the badges panel's. The result points into a static table, so
// it stays valid after the call; null means neither table has the name.
const LayoutRole* FindRole(std::string_view name) {
  for (const RoleTable table : kRoleTables) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const LayoutRole& r) { return r.name == name; });
    if (found != table.end()) {
      return &*found;
    }
  }
  return nullptr;
}

// The size is added to the span between the anchors, so anchors at 0 and 1 with size zero give
// exactly the parent's rectangle.
bool FillsItsParent(const UiElementDefinition& element) {
  return element.anchorMin == glm::vec2(0.0f) && element.anchorMax == glm::vec2(1.0f) &&
         element.size == glm::vec2(0.0f);
}

// A control of a stage placed against the bottom of the screen: anchored to the bottom edge of
// a chain of full-screen panels that ends at the stage's own. Its lower edge (the pivot is the
// centre) is what the banner would cover.
bool OnAStagesBottomEdge(
    const UiElementDefinition& element,
    const std::map<std::string, const UiElementDefinition*, std::less<>>& byName) {
  if (element.kind != "button" && element.kind != "offer" && element.kind != "toggle") {
    return false;
  }
  // Both anchors must sit at 0: an element stretched upwards from the bottom edge does not count,
  // as its position is then not measured from that edge alone.
  if (element.anchorMin.y != 0.0f || element.anchorMax.y != 0.0f) {
    return false;
  }
  // Climbs from the parent. For a button in a full panel P inside a full stage panel R, P has no
  // stage, so the walk goes on to R, whose stage ends it with true. A panel that does not fill its
  // parent ends it with false, since its bottom edge need not be the screen's.
  for (auto parent = byName.find(element.parent); parent != byName.end();
       parent = byName.find(parent->second->parent)) {
    if (!FillsItsParent(*parent->second)) {
      return false;
    }
    if (!parent->second->stage.empty()) {
      return true;
    }
  }
  // The chain ended without meeting a stage, so the element belongs to the screen's own canvas.
  return false;
}

}  // namespace

std::vector<ContentProblem> LayoutChecker::Check(const LayoutDefinition& layout) {
  std::vector<ContentProblem> problems;
  const auto add = [&](const std::string& entry, std::string rule) {
    problems.push_back({layout.file, entry, std::move(rule)});
  };
  std::set<std::string, std::less<>> seen;
  std::map<std::string, std::string, std::less<>> filled;  // role → element
  std::map<std::string, const UiElementDefinition*, std::less<>> byName;
  for (const UiElementDefinition& element : layout.elements) {
    const std::string entry = "element " + element.name;
    // emplace keeps the first element of a repeated name. The pointers refer into layout.elements,
    // which stays unchanged during the check.
    byName.emplace(element.name, &element);
    // With position.y 200 and size.y 120 the lower edge is at 200 - 60 = 140, which a bannerHeight
    // of 150 would cover; an edge exactly at the banner's height passes.
    if (OnAStagesBottomEdge(element, byName) &&
        element.position.y - 0.5f * element.size.y < layout.bannerHeight) {
      add(entry, "a stage's control on the bottom edge must clear the banner: its lower edge " +
                     std::to_string(static_cast<int>(element.position.y - 0.5f * element.size.y)) +
                     " is below \"bannerHeight\" " +
                     std::to_string(static_cast<int>(layout.bannerHeight)));
    }
    // The name is added before the parent test, which is why that test must compare the parent
    // with the element's own name separately.
    if (!seen.insert(element.name).second) {
      add(entry, "two elements are called \"" + element.name + "\"");
    }
    // ScreenBuilder creates elements in file order and looks the parent up among those already
    // built, so a parent listed later would not be found.
    if (!element.parent.empty() &&
        (element.parent == element.name || !seen.contains(element.parent))) {
      add(entry, "its parent \"" + element.parent + "\" is not an element listed before it");
    }
    // ScreenBuilder reads the stage only for an element without a parent; children go with the
    // stage through their parent.
    if (!element.stage.empty() && (!element.parent.empty() || !Contains(kStages, element.stage))) {
      add(entry, "\"stage\" must be set, pencil, cut or finish, on an element without a parent");
    }
    if (!Contains(kKinds, element.kind)) {
      add(entry, "\"kind\" must be panel, image, text, button, toggle, slider or offer");
    }
    if (element.kind != "offer" && !element.control.empty()) {
      add(entry, "only an offer has a \"control\"");
    } else if (!element.control.empty() && !Contains(kControls, element.control)) {
      add(entry, "an offer's \"control\" must be PencilStage, FinishStage, Badges or MisteryBox");
    }
    if (!element.role.empty()) {
      // A role held by the wrong kind is not recorded in `filled`, so unless another element fills
      // it, it is also reported as missing at the end. For a second "play" button, emplace leaves
      // the first holder in place and the message names that one.
      const Role* role = FindRole(element.role);
      if (role == nullptr) {
        add(entry, "\"role\" \"" + element.role + "\" is not a link of the screen");
      } else if (role->kind != element.kind) {
        add(entry, "the role \"" + element.role + "\" needs a " + std::string(role->kind));
      } else if (!filled.emplace(element.role, element.name).second && !role->many) {
        add(entry, "the role \"" + element.role + "\" is already filled by \"" +
                       filled[element.role] + "\"");
      }
    }
    if (!element.action.empty()) {
      if (element.kind != "button") {
        add(entry, "only a button has an \"action\"");
      } else if (!Contains(kActions, element.action)) {
        add(entry, "\"action\" \"" + element.action + "\" is not a call the screen offers");
      }
    }
    // Equal ends are refused too: a range of 3 to 3 leaves the slider no distance to move.
    if (element.kind == "slider" && !(element.range.x < element.range.y)) {
      add(entry, "a slider's \"range\" must run from a lower to a higher step");
    }
    if (element.anchorMin.x > element.anchorMax.x || element.anchorMin.y > element.anchorMax.y) {
      add(entry, "\"anchorMin\" must not lie beyond \"anchorMax\"");
    }
  }
  // Roles that allow many elements still need at least one. The entry is empty because there is no
  // element to name.
  for (const RoleTable table : kRoleTables) {
    for (const Role& role : table) {
      if (!filled.contains(role.name)) {
        add("", "no element has the role \"" + std::string(role.name) + "\"");
      }
    }
  }
  for (const std::string_view role : {"badgeTab", "badgePage"}) {
    const auto count =
        std::count_if(layout.elements.begin(), layout.elements.end(),
                      [role](const UiElementDefinition& e) { return e.role == role; });
    // A count of zero was already reported as a missing role above, so only a wrong number such as
    // 2 is added here.
    if (count != 0 && count != kBadgeGroups) {
      add("", "the badges panel needs one \"" + std::string(role) +
                  "\" per group (collection, shop, mystery), not " + std::to_string(count));
    }
  }
  return problems;
}
