/*
 * Compares the lacquers of each set pairwise, once per colour-vision deficiency. Lacquer names are
 * resolved to materials first; each pair is then passed through ColourVision and measured, and a
 * pair can yield up to three problems, one per deficiency.
 */
#include "content-tools/ColourVariantCheck.h"

#include <string>

#include <fmt/format.h>

#include "content-tools/ColourVision.h"

std::vector<ContentProblem> ColourVariantCheck::Check(const Content& content) {
  std::vector<ContentProblem> problems;
  for (const SetDefinition& set : content.sets) {
    std::vector<const std::string*> names;
    std::vector<glm::vec3> colours;
    for (const std::string& name : set.colors) {
      if (const MaterialDefinition* material = content.FindMaterial(name)) {
        // Filled together, so names[i] belongs to colours[i] even when an unknown lacquer was
        // skipped. The pointers reach into content, which outlives them.
        names.push_back(&name);
        colours.push_back(glm::vec3(material->color));
      }
    }
    for (std::size_t a = 0; a < colours.size(); ++a) {
      // Starting at a + 1 takes each pair once: five lacquers give 10 pairs.
      for (std::size_t b = a + 1; b < colours.size(); ++b) {
        for (ColourDeficiency deficiency : ColourVision::kDeficiencies) {
          float distance = ColourVision::Distance(ColourVision::Simulate(deficiency, colours[a]),
                                                  ColourVision::Simulate(deficiency, colours[b]));
          if (distance < kMinLacquerDistance) {
            problems.push_back(
                {set.file, "set " + set.name,
                 fmt::format("lacquers {} and {} look alike under {} (difference {:.1f}, at "
                             "least {:.0f} needed)",
                             *names[a], *names[b], ColourVision::Name(deficiency), distance,
                             kMinLacquerDistance)});
          }
        }
      }
    }
  }
  return problems;
}
