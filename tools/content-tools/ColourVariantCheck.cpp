#include "content-tools/ColourVariantCheck.h"

#include <string>

#include <fmt/format.h>

#include "content-tools/ColourVision.h"

std::vector<ContentProblem> ColourVariantCheck::Check(const Content& content) {
  std::vector<ContentProblem> problems;
  for (const SetDefinition& set : content.sets) {
    std::vector<const std::string*> names;
    std::vector<glm::vec3> seen;
    for (const std::string& name : set.colors) {
      if (const MaterialDefinition* material = content.FindMaterial(name)) {
        names.push_back(&name);
        seen.push_back(ColourVision::Deuteranopia(glm::vec3(material->color)));
      }
    }
    for (std::size_t a = 0; a < seen.size(); ++a) {
      for (std::size_t b = a + 1; b < seen.size(); ++b) {
        float distance = ColourVision::Distance(seen[a], seen[b]);
        if (distance < kMinLacquerDistance) {
          problems.push_back(
              {set.file, "set " + set.name,
               fmt::format("lacquers {} and {} look alike under deuteranopia (difference {:.1f}, "
                           "at least {:.0f} needed)",
                           *names[a], *names[b], distance, kMinLacquerDistance)});
        }
      }
    }
  }
  return problems;
}
