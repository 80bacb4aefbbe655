/*
 * Looks up definitions by exact name through one shared linear search, giving null when nothing
 * matches.
 */
#include "content/ContentDefinitions.h"

#include <algorithm>

namespace {

template <class T>
const T* FindByName(const std::vector<T>& items, std::string_view name) {
  // With duplicate names the earliest entry wins.
  auto found =
      std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
  // Points into the vector itself, so adding or removing entries can leave the result dangling.
  return found == items.end() ? nullptr : &*found;
}

}  // namespace

const MaterialDefinition* Content::FindMaterial(const std::string& name) const {
  return FindByName(materials, name);
}

const BodyDefinition* Content::FindBody(const std::string& name) const {
  return FindByName(bodies, name);
}

const CutterDefinition* Content::FindCutter(const std::string& name) const {
  return FindByName(cutters, name);
}

const PaletteColorDefinition* PaletteDefinition::Find(std::string_view name) const {
  return FindByName(colors, name);
}
