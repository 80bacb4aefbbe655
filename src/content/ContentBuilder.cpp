/*
 * Builds the inactive template objects that play is copied from, and the ring of colour blanks for
 * the Pencil stage. Build makes the materials first, since sets, parts and cutters find theirs by
 * name, then assembles each set from pencils made by MakePencil, which generates the part meshes
 * and carves the target where there are cutters. CreateColors runs later on the finished
 * templates: it copies each set's basic pencil once per colour variant and swaps the outer and
 * inner materials. Body and cutter names are looked up and used without a test, so the content
 * must have been through ContentChecker.
 */
#include "content/ContentBuilder.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/quaternion.hpp>

#include "content/ContentFields.h"
#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Pencil.h"
#include "crafting/PencilShader.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/Set.h"
#include "progression/PencilStage.h"

namespace {

constexpr const char* kPartNames[] = {"Lacquer", "Wood", "Core"};

// Carving cuts every part under the cutter to the same radius, so exposed layers coincide with
// the ones around them; pushing each part back by its distance from the core lets the inner one
// win the depth test. A material on parts at two positions keeps the larger offset: it still
// yields to the part inside it, and where it meets itself a flicker shows nothing.
void PushBackForPosition(engine::Material* material, std::size_t position) {
  // The core is the last of the three names, index 2, so lacquer gets an offset of 2, wood 1 and
  // the core 0. A position past the core is treated as the core, which also keeps the unsigned
  // subtraction from wrapping.
  constexpr std::size_t kCore = std::size(kPartNames) - 1;
  if (material == nullptr)
    return;
  const auto offset = static_cast<float>(kCore - std::min(position, kCore));
  // Taking the larger value makes the result independent of the order in which sets and positions
  // are visited.
  material->depthOffset = std::max(material->depthOffset, offset);
}

engine::GameObject& Child(engine::GameObject& parent, std::string name) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject(std::move(name));
  object.transform().SetParent(&parent.transform(), false);
  return object;
}

// Gives null for an unknown name; PushBackForPosition accepts that, so Build needs no test of its
// own.
std::shared_ptr<engine::Material> Find(const ContentTemplates& templates, const std::string& name) {
  auto found = templates.materials.find(name);
  return found == templates.materials.end() ? nullptr : found->second;
}

void AddPart(engine::GameObject& pencilObject, Pencil& pencil, const PartDefinition& definition,
             const char* name, std::shared_ptr<engine::Material> material) {
  engine::GameObject& object = Child(pencilObject, name);
  auto& filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::move(material));
  auto& part = object.AddComponent<Craftable>();
  // The part keeps hold of its filter and renderer because later steps go through them: MakePencil
  // hands the finished mesh to the filter, and CreateColors changes the material on the renderer.
  part.filter = filter;
  part.rend = renderer;
  ApplyFields(FieldsOf<PartDefinition>(), definition, part);
  // The order of the calls fixes the index of each part, and CreateColors counts on it: 0 is the
  // lacquer and 2 the core.
  pencil.parts.emplace_back(part);
}

void AddCutter(engine::GameObject& tools, const CutterDefinition& definition,
               std::shared_ptr<engine::Material> material) {
  engine::GameObject& object = Child(tools, definition.name);
  // The pencil is turned by minus this rotation for the phase, which brings the offset, authored
  // as seen in that pose, back under the pencil.
  glm::quat rotation = engine::Euler(definition.angle, 0.0f, 0.0f);
  // The turn is about x, so offset.x, which decides the rings the edge covers, is left alone. With
  // an angle of 90 degrees an offset of (1, -2, 0) becomes (1, 0, -2).
  object.transform().SetLocalPosition(rotation * definition.offset);
  object.transform().SetLocalRotation(rotation);
  auto& filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::move(material));
  auto& cutter = object.AddComponent<Cutter>();
  cutter.filter = filter;
  ApplyFields(FieldsOf<CutterDefinition>(), definition, cutter);
  // Generate has to follow ApplyFields, so that the edge is built from the definition's values,
  // and come before the filter is given cutter.mesh.
  cutter.Generate();
  filter.SetSharedMesh(cutter.mesh);
}

// The target is drawn as a faint ghost over the pencil.
std::shared_ptr<engine::Material> TargetMaterial() {
  // Made on the first call and then shared by every pencil's target, so changing its colour
  // anywhere changes all the ghosts.
  static const std::shared_ptr<engine::Material> material = [] {
    auto made = std::make_shared<engine::Material>("Unlit/Transparent");
    made->name = "Target";
    made->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    return made;
  }();
  return material;
}

}  // namespace

std::shared_ptr<engine::Material> ContentBuilder::MakeMaterial(
    const MaterialDefinition& definition) {
  auto material = std::make_shared<engine::Material>(definition.shader);
  material->name = definition.name;
  material->SetColor(definition.color);
  material->SetFloat("_Glossiness", definition.glossiness);
  // Only the pencil shader gets bands: four colours but three heights, as the last band needs no
  // lower limit. A height left out becomes 0, the value ContentChecker also assumes when it tests
  // their order.
  if (definition.shader == PencilShader::kName) {
    static constexpr const char* kColors[] = {"_Color", "_Color2", "_Color3", "_Color4"};
    static constexpr const char* kHeights[] = {"_Height1", "_Height2", "_Height3"};
    for (std::size_t i = 0; i < 4; ++i) {
      material->SetColor(kColors[i], definition.bands[i].color);
    }
    for (std::size_t i = 0; i < 3; ++i) {
      material->SetFloat(kHeights[i], definition.bands[i].above.value_or(0.0f));
    }
  }
  return material;
}

Pencil& ContentBuilder::MakePencil(const Content& content, const ContentTemplates& templates,
                                   const BodyDefinition& body, const std::string& name,
                                   const std::vector<std::string>& cutters,
                                   std::shared_ptr<engine::Material> lacquer,
                                   std::shared_ptr<engine::Material> core,
                                   engine::GameObject& parent) {
  // Assembles the object in the order crafting needs: parts, then cutters under the tools, then
  // the target's filter, and only then the carving. The meshes reach the part filters last of all.
  engine::GameObject& object = Child(parent, name);
  auto& pencil = object.AddComponent<Pencil>();
  // Indexed like kPartNames. Should a body have more than three parts, the extra ones take the
  // core's name and material.
  std::shared_ptr<engine::Material> materials[] = {std::move(lacquer), Find(templates, body.wood),
                                                   std::move(core)};
  for (std::size_t i = 0; i < body.parts.size(); ++i) {
    AddPart(object, pencil, body.parts[i], kPartNames[i < 3 ? i : 2], materials[i < 3 ? i : 2]);
  }
  // Hidden: the template cutters only mark where each stroke ends. The Cut stage's copy of one is
  // made from the cutter's own object, which stays active, so the copy shows.
  engine::GameObject& tools = Child(object, "Tools");
  tools.SetActive(false);
  pencil.tools = tools;
  for (const std::string& cutterName : cutters) {
    const CutterDefinition* cutter = content.FindCutter(cutterName);
    AddCutter(tools, *cutter, Find(templates, cutter->material));
  }
  engine::GameObject& target = Child(object, "Target");
  auto& targetFilter = target.AddComponent<engine::MeshFilter>();
  target.AddComponent<engine::MeshRenderer>().SetSharedMaterial(TargetMaterial());
  pencil.targetFilter = targetFilter;
  // A pencil without cutters has nothing to carve and only gets its plain part meshes; this is how
  // the basic pencils are made, and their target filter stays without a mesh from here.
  if (cutters.empty()) {
    for (const auto& part : pencil.parts) {
      part.Get()->Generate();
    }
  } else {
    pencil.Craft();
  }
  // Waits for Generate or Craft above, so that each filter receives the mesh in its final state.
  for (const auto& part : pencil.parts) {
    Craftable& p = *part.Get();
    p.filter.Get()->SetSharedMesh(p.mesh);
  }
  return pencil;
}

ContentTemplates ContentBuilder::Build(const Content& content) {
  // Comes before the material loop, which creates materials that name this shader.
  PencilShader::Register();
  ContentTemplates templates;
  engine::GameObject& root = engine::Scene::current().CreateGameObject("Content Templates");
  // Switched off while still empty, before any template is hung below it.
  root.SetActive(false);
  templates.root = root;
  for (const MaterialDefinition& material : content.materials) {
    // emplace keeps the first material of a name and drops later ones.
    templates.materials.emplace(material.name, MakeMaterial(material));
  }
  for (const SetDefinition& definition : content.sets) {
    const BodyDefinition& body = *content.FindBody(definition.body);
    SetTemplate entry;
    // One pass per colour variant. Both lists grow together, so the same index gives the lacquer
    // and the core of one variant, and an unknown name leaves a null in its place rather than
    // shifting the rest.
    for (std::size_t i = 0; i < 5; ++i) {
      entry.colors.push_back(Find(templates, definition.colors[i]));
      entry.rods.push_back(Find(templates, definition.rods[i]));
      PushBackForPosition(entry.colors.back().get(), 0);
      PushBackForPosition(entry.rods.back().get(), 2);
    }
    PushBackForPosition(Find(templates, body.wood).get(), 1);
    engine::GameObject& setObject = Child(root, definition.name);
    setObject.transform().SetLocalEulerAngles(definition.rotation);
    entry.set = setObject.AddComponent<Set>();
    // Centres the shelf on the set's origin, with the first pencil on top: three pencils at a step
    // of 2 stand at y = 2, 0 and -2. Kept as a float because the layout halves (n - 1), which may
    // be odd.
    const auto n = static_cast<float>(definition.pencils.size());
    for (std::size_t i = 0; i < definition.pencils.size(); ++i) {
      const PencilDefinition& pencil = definition.pencils[i];
      // Carving measures heights in world space, so the target is crafted with the pencil lying
      // unturned and only then stood on the shelf.
      Pencil& made = MakePencil(content, templates, body, pencil.name, pencil.cutters,
                                entry.colors[0], entry.rods[0], root);
      // Moves the finished pencil from the root to its set; with the flag false it keeps its local
      // pose and so takes on the set's rotation.
      made.transform().SetParent(&setObject.transform(), false);
      // The shelf's rest layout, so a copy of the template already stands in its place.
      made.transform().SetLocalPosition(
          glm::vec3(0.0f, definition.step * (n - 1.0f) / 2.0f - definition.step * float(i), 0.0f));
      made.ToggleTarget(false);
      entry.pencils.emplace_back(made);
    }
    // The empty cutter list leaves this one uncarved. It stays directly under the root, not under
    // the set object, so copies of the set do not bring it along.
    Pencil& basic = MakePencil(content, templates, body, definition.basicPencil, {},
                               entry.colors[0], entry.rods[0], root);
    basic.ToggleTarget(false);
    entry.basicPencil = basic;
    Set& set = *entry.set.Get();
    ApplyFields(FieldsOf<SetDefinition>(), definition, set);
    set.pencils = entry.pencils;
    set.basicPencil = basic;
    set.colors = entry.colors;
    set.rods = entry.rods;
    // The entry is moved from here, so this must stay behind the assignments that give the Set
    // component its lists.
    templates.sets.push_back(std::move(entry));
  }
  return templates;
}

// ---- The Pencil stage's carousel -------------------------------------------------------------

void ContentBuilder::CreateColors(const Content& content, const ContentTemplates& templates,
                                  PencilStage& stage) {
  ENGINE_ASSERT(stage.pencilsParent.Get() != nullptr && stage.costPrefab.Get() != nullptr,
                "ContentBuilder::CreateColors: the stage needs its ring and its price label "
                "template before the carousel is built");
  stage.pencilPosition = content.scene.pencilStagePosition;
  stage.radius = content.scene.pencilStageRadius;
  engine::Transform& ring = *stage.pencilsParent.Get();
  const engine::WorldText& costPrefab = *stage.costPrefab.Get();
  // Counts down so that the indices still to be visited stay valid, whether a child leaves the
  // ring at once or later.
  for (int i = ring.childCount() - 1; i >= 0; --i) {
    engine::Destroy(ring.GetChild(i).gameObject());
  }

  constexpr int colors = PencilStage::colorsPerSet;
  const auto count = static_cast<int>(templates.sets.size()) * colors;
  // Sized in full beforehand, since the loop below writes each blank and label at its index k
  // instead of appending.
  stage.pencils.assign(static_cast<std::size_t>(count), nullptr);
  stage.costs.assign(static_cast<std::size_t>(count), nullptr);
  // Degrees between neighbours: two sets of five colours give ten blanks 36 degrees apart. With no
  // sets the turn is 0, which avoids dividing by zero.
  stage.turn = count > 0 ? 360.0f / static_cast<float>(count) : 0.0f;
  // Skips quietly when the blank lacks the part or its renderer. The material is set on this
  // copy's renderer, so the basic pencil it came from keeps its own.
  const auto setMaterial = [](Pencil& blank, std::size_t part,
                              const std::shared_ptr<engine::Material>& material) {
    const Craftable* craftable = part < blank.parts.size() ? blank.parts[part].Get() : nullptr;
    if (engine::MeshRenderer* renderer = craftable != nullptr ? craftable->rend.Get() : nullptr) {
      renderer->SetSharedMaterial(material);
    }
  };
  for (std::size_t i = 0; i < templates.sets.size(); ++i) {
    const SetTemplate& set = templates.sets[i];
    for (int j = 0; j < colors; ++j) {
      // The flat index used throughout the carousel: colour 3 of set 1 is 1 × 5 + 3 = 8.
      const int k = static_cast<int>(i) * colors + j;
      const float angle = -stage.turn * static_cast<float>(k);
      Pencil& blank = engine::Instantiate(*set.basicPencil.Get(), &ring);
      setMaterial(blank, 0, set.colors[static_cast<std::size_t>(j)]);
      setMaterial(blank, 2, set.rods[static_cast<std::size_t>(j)]);
      // Starts from the point nearest -z and swings it round by the blank's angle, so blank 0
      // stays at (0, 0, -radius). The same angle goes into the rotation below, which turns each
      // blank with its place on the ring, and the 90 degrees about z lay it down.
      blank.transform().SetLocalPosition(engine::Euler(0.0f, angle, 0.0f) *
                                         glm::vec3(0.0f, 0.0f, -stage.radius));
      blank.transform().SetLocalEulerAngles(glm::vec3(0.0f, angle, 90.0f));
      blank.ToggleTarget(false);
      engine::WorldText& cost = engine::Instantiate(costPrefab, &blank.transform());
      // The first colour of a set carries the set's unlock text in place of a price; the others
      // show the cost for their flat index.
      cost.text = j == 0 ? "Unlock " + set.set.Get()->gameObject().name()
                         : "$" + std::to_string(PencilStage::Cost(k));
      stage.pencils[static_cast<std::size_t>(k)] = blank;
      stage.costs[static_cast<std::size_t>(k)] = cost;
    }
    for (const auto& shelfPencil : set.pencils) {
      if (Pencil* p = shelfPencil.Get()) {
        // Written to the template pencil itself, so copies made from now on start with it. The
        // value is the flat index of the set's first colour: 0 for set 0, 5 for set 1.
        p->shape = static_cast<int>(i) * colors;
      }
    }
  }
  // Pushes the ring's centre one radius back along +z, which brings blank 0, at -radius within the
  // ring, to pencilPosition while the ring is unturned.
  ring.SetPosition(stage.pencilPosition + stage.radius * glm::vec3(0.0f, 0.0f, 1.0f));
}
