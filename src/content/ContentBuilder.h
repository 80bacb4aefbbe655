#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentDefinitions.h"
#include "engine/core/Ref.h"

class Pencil;
class PencilStage;
class Set;
namespace engine {
class GameObject;
class Material;
}  // namespace engine

// One set's templates: the set object with its shelf pencils as children (each with its parts,
// its cutters under "Tools" and its crafted target), the basic uncarved pencil beside them, and
// the colour variants' lacquer and core materials.
struct SetTemplate {
  engine::Ref<Set> set;
  std::vector<engine::Ref<Pencil>> pencils;
  engine::Ref<Pencil> basicPencil;
  std::vector<std::shared_ptr<engine::Material>> colors;
  std::vector<std::shared_ptr<engine::Material>> rods;
};

struct ContentTemplates {
  // Inactive: every template lives below it, so none of them wakes, draws or updates.
  engine::Ref<engine::GameObject> root;
  std::vector<SetTemplate> sets;
  std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials;
};

// Turns checked definitions into the scene's template objects. Parts and cutters are generated
// and each shelf pencil's target is carved from its own cutters, so a template is ready to be
// copied the moment it is built.
class ContentBuilder {
 public:
  static ContentTemplates Build(const Content& content);

  static std::shared_ptr<engine::Material> MakeMaterial(const MaterialDefinition& definition);
  // A pencil of the body's parts under `parent`, the lacquer and core in the given materials,
  // with the named cutters under its tools; it is crafted when it has cutters.
  static Pencil& MakePencil(const Content& content, const ContentTemplates& templates,
                            const BodyDefinition& body, const std::string& name,
                            const std::vector<std::string>& cutters,
                            std::shared_ptr<engine::Material> lacquer,
                            std::shared_ptr<engine::Material> core, engine::GameObject& parent);

  // The Pencil stage's carousel, from the scene's values for the stage and the built sets: one
  // blank per colour variant (5 × set index + colour index), the set's basic pencil in the
  // variant's lacquer and core, lying on its side on a ring of the stage's radius, each with a
  // price label copied from the stage's template. Every shelf pencil starts from its set's first
  // colour. Blanks built before are destroyed.
  static void CreateColors(const Content& content, const ContentTemplates& templates,
                           PencilStage& stage);
};
