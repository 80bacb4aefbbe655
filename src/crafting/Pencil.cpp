/*
 * Runs a pencil, made of several nested parts, through its life: shaping it with cutters, scoring
 * it, breaking it, and saving and restoring it. Craft generates the parts, cuts them with the
 * tools and puts the last part's mesh on the target; ComputeScore later measures the last part
 * against the target's mesh. Write stores the part vertices with shape, score and badge; Load
 * brings them back through Read and then CreateBadge, or shows the basic pencil's meshes while
 * this one is locked. The object's name ties the save file and the unlocked flag together.
 */
#include "crafting/Pencil.h"

#include <algorithm>
#include <optional>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Effect.h"
#include "crafting/PencilFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/geometry/ObjectSlicer.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Files.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Analytics.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/PencilStage.h"

namespace {

// A carved block of rings × `from` vertices as rings of `to`. Carving moves every vertex along
// its own ray from the axis (or onto the axis), so each ring is a radius by angle: the new
// vertices take the radius and the place along the axis of the old ones beside their angle.
std::vector<glm::vec3> AroundRings(const std::vector<glm::vec3>& block, int rings, int from,
                                   int to) {
  // Vertices lie column by column: ring i at angle step j sits at i + j * rings, in the old block
  // and the new one alike.
  std::vector<glm::vec3> result(static_cast<std::size_t>(rings) * static_cast<std::size_t>(to));
  const auto at = [&](int i, int j) -> const glm::vec3& {
    return block[static_cast<std::size_t>(i + j * rings)];
  };
  for (int j = 0; j < to; ++j) {
    // The new angle measured in old steps. Going from 40 to 60 vertices, j = 1 falls at 0.667, a
    // third of old vertex 0 and two thirds of old vertex 1.
    const float place = static_cast<float>(j) * static_cast<float>(from) / static_cast<float>(to);
    const int j0 = static_cast<int>(place);
    // Wraps round the ring: at j = 59 in that example the place is 39.33, between old vertices 39
    // and 0.
    const int j1 = (j0 + 1) % from;
    const float t = place - static_cast<float>(j0);
    const glm::quat turn =
        engine::Euler(360.0f * static_cast<float>(j) / static_cast<float>(to), 0.0f, 0.0f);
    for (int i = 0; i < rings; ++i) {
      const glm::vec3& a = at(i, j0);
      const glm::vec3& b = at(i, j1);
      const float r =
          glm::mix(glm::length(glm::vec2(a.y, a.z)), glm::length(glm::vec2(b.y, b.z)), t);
      // Angle 0 points down the negative y axis, and the turn about x carries the vertex round
      // from there. Blending radii rather than positions keeps a round ring round; a straight
      // blend would cut the corners between old vertices.
      result[static_cast<std::size_t>(i + j * rings)] =
          turn * glm::vec3(glm::mix(a.x, b.x, t), -r, 0.0f);
    }
  }
  return result;
}

}  // namespace

std::filesystem::path Pencil::pencilsPath() {
  // Joining an empty path gives the folder a trailing separator.
  return engine::Files::DataFolder() / "Pencils" / "";
}

std::filesystem::path Pencil::FilePath() const {
  // The object's name is the file name, and unlocked keys its flag by the same name, so a renamed
  // pencil finds neither its save nor its flag.
  return pencilsPath() / name();
}

bool Pencil::unlocked() const {
  // A pencil without a stored value reads 0 and counts as locked.
  return Data::Get(Data::PencilKey(name()), 0) == 1;
}

void Pencil::SetUnlocked(bool value) {
  Data::Set(Data::PencilKey(name()), value ? 1 : 0);
}

// Clears the result of an earlier round (break, score, badge), resets the parts from those of the
// basic pencil and points the dust effects at this pencil's materials. Parts beyond the shorter of
// the two lists are left as they are.
void Pencil::Prepare(const Pencil& basic, bool overrideMaterials) {
  broken = false;
  score = 0;
  if (Badge* attached = badge.Get()) {
    engine::Destroy(attached->gameObject());
    badge = nullptr;
  }
  const std::size_t shared = std::min(parts.size(), basic.parts.size());
  for (std::size_t i = 0; i < shared; ++i) {
    Craftable* part = parts[i].Get();
    const Craftable* template_ = basic.parts[i].Get();
    if (part != nullptr && template_ != nullptr) {
      part->Prepare(*template_, overrideMaterials);
    }
  }
  Effect* effects = effect.Get();
  if (effects == nullptr) {
    return;
  }
  // Looked up after the parts have been prepared, so the effects get the materials the parts end
  // up with. A missing part or renderer gives null.
  const auto material = [this](std::size_t i) -> std::shared_ptr<engine::Material> {
    const Craftable* part = i < parts.size() ? parts[i].Get() : nullptr;
    const engine::MeshRenderer* renderer = part != nullptr ? part->rend.Get() : nullptr;
    return renderer != nullptr ? renderer->sharedMaterial() : nullptr;
  };
  // Part order matters here: 0 colours the paint dust, 1 the wood dust and 2 the core's dust.
  effects->ColorDustMaterial(material(0));
  effects->WoodDustMaterial(material(1));
  effects->RodDustMaterial(material(2));
}

// The parts must be generated before they are cut. The cutter list is rebuilt from the tools on
// each call, so it follows tools that were added or removed.
void Pencil::Craft() {
  for (const auto& part : parts) {
    if (Craftable* p = part.Get()) {
      p->Generate();
    }
  }
  cutters.clear();
  if (const engine::GameObject* holder = tools.Get()) {
    for (Cutter* cutter : holder->GetComponentsInChildren<Cutter>(true)) {
      cutters.emplace_back(cutter);
    }
  }
  // Each part meets each cutter, so one tool shapes the layers together.
  for (const auto& part : parts) {
    Craftable* p = part.Get();
    for (const auto& cutter : cutters) {
      const Cutter* c = cutter.Get();
      if (p != nullptr && c != nullptr) {
        p->Cut(*c);
      }
    }
  }
  engine::MeshFilter* target = targetFilter.Get();
  const Craftable* last = parts.empty() ? nullptr : parts.back().Get();
  if (target != nullptr && last != nullptr) {
    // The filter is given the last part's mesh itself, not a copy made here.
    target->SetSharedMesh(last->mesh);
  }
}

// An unlocked pencil is restored from its file; a locked one just takes over the basic pencil's
// meshes, leaving score and badge alone. Read has to come before CreateBadge, which uses the badge
// index and score that Read sets.
void Pencil::Load(const Pencil& basic, int index) {
  ToggleTarget(false);
  if (unlocked()) {
    Read(index);
    CreateBadge();
    return;
  }
  const std::size_t shared = std::min(parts.size(), basic.parts.size());
  for (std::size_t i = 0; i < shared; ++i) {
    Craftable* part = parts[i].Get();
    const Craftable* template_ = basic.parts[i].Get();
    engine::MeshFilter* shown = part != nullptr ? part->filter.Get() : nullptr;
    const engine::MeshFilter* source = template_ != nullptr ? template_->filter.Get() : nullptr;
    if (shown != nullptr && source != nullptr) {
      shown->SetSharedMesh(source->sharedMesh());
    }
  }
}

void Pencil::Read(int index) {
  // Values for a pencil without a readable file: full score, and shape and badge taken from the
  // current set. Anything the file does hold replaces them below.
  score = 100;
  // Five shapes to a set: index 2 in set 3 is shape 17.
  shape = index + 5 * Data::set();
  badgeIndex = Data::set();
  // Kept aside because the file may overwrite both with values that turn out to be unusable.
  const int defaultShape = shape;
  const int defaultBadge = badgeIndex;

  const Craftable* first = parts.empty() ? nullptr : parts.front().Get();
  const int vertexCount = first != nullptr ? first->verticesCount() : 0;
  const std::filesystem::path path = FilePath();
  // Whatever cannot be read (also a folder or a FIFO at the path) counts as never saved.
  if (const auto bytes = engine::Files::ReadAllBytes(path)) {
    const int partCount = static_cast<int>(parts.size());
    const int rings = first != nullptr ? first->count.x : 0;
    const int perRing = first != nullptr ? first->count.y : 0;
    // Set when the file's size fits the same parts and rings with another number of vertices per
    // ring. The file is then decoded at its own size, and AroundRings fits the blocks to the
    // present one.
    const std::optional<int> older =
        PencilFile::OtherVerticesPerRing(bytes->size(), partCount, rings, perRing);
    PencilFile file = PencilFile::Decode(*bytes, partCount, older ? rings * *older : vertexCount);
    // Must happen before the blocks are handed out, since the size check below compares the mesh
    // with the present vertex count.
    if (older) {
      for (auto& block : file.blocks) {
        if (block) {
          block = AroundRings(*block, rings, *older, perRing);
        }
      }
    }
    int kept = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      Craftable* part = parts[i].Get();
      const auto& block = file.blocks[i];
      const engine::MeshFilter* shown = part != nullptr ? part->filter.Get() : nullptr;
      // The mesh on show, or the part's own mesh if its filter has none.
      const std::shared_ptr<engine::Mesh> current = shown != nullptr && shown->sharedMesh()
                                                        ? shown->sharedMesh()
                                                    : part ? part->mesh
                                                           : nullptr;
      // A block goes in only where it fits the mesh it replaces; anything else keeps the look
      // the part had.
      if (part != nullptr && block && current &&
          static_cast<int>(current->vertices().size()) == vertexCount) {
        part->SetVertices(std::vector<glm::vec3>(*block));
      } else {
        ++kept;
      }
    }
    if (kept > 0) {
      engine::Log::Warning("Pencil file {}: {} part(s) kept as they were (short or damaged data)",
                           name(), kept);
    }
    if (file.shape) {
      shape = *file.shape;
    }
    if (file.score) {
      score = *file.score;
    }
    if (file.badgeIndex) {
      badgeIndex = *file.badgeIndex;
    }
    // Two ways to deal with bad values: a score is clamped, so 130 becomes 100, while a negative
    // badge index goes back to the set's own badge, as there is no nearest valid one.
    if (score < 0 || score > 100) {
      engine::Log::Warning("Pencil file {}: score {} out of 0..100", name(), score);
      score = engine::Clamp(score, 0, 100);
    }
    if (badgeIndex < 0) {
      engine::Log::Warning("Pencil file {}: badge {} is no badge code", name(), badgeIndex);
      badgeIndex = defaultBadge;
    }
  }

  const Game* owner = game();
  const PencilStage* stage = owner != nullptr ? owner->pencilStage.Get() : nullptr;
  if (stage == nullptr) {
    return;
  }
  // The saved shape is an index into the stage's pencils, so it is checked against their number
  // before use.
  const auto templates = static_cast<int>(stage->pencils.size());
  if (shape < 0 || shape >= templates) {
    engine::Log::Warning("Pencil {}: shape {} is not one of the {} colour variants", name(), shape,
                         templates);
    // Falls back to the shape worked out from index and set, and to 0 if that is out of range too.
    // With no variants at all the method returns before anything is indexed.
    shape = defaultShape >= 0 && defaultShape < templates ? defaultShape : 0;
    if (templates == 0) {
      return;
    }
  }
  const Pencil* variant = stage->pencils[static_cast<std::size_t>(shape)].Get();
  if (variant == nullptr) {
    return;
  }
  const std::size_t shared = std::min(parts.size(), variant->parts.size());
  for (std::size_t i = 0; i < shared; ++i) {
    const Craftable* source = variant->parts[i].Get();
    Craftable* part = parts[i].Get();
    engine::MeshRenderer* renderer = part != nullptr ? part->rend.Get() : nullptr;
    const engine::MeshRenderer* from = source != nullptr ? source->rend.Get() : nullptr;
    if (renderer != nullptr && from != nullptr) {
      // The file holds no materials; the look comes from the variant with the same shape number,
      // part by part.
      renderer->SetSharedMaterial(from->sharedMaterial());
    }
  }
}

// Returns false if the folder cannot be made or the file cannot be written; without the folder no
// write is tried.
bool Pencil::Write() const {
  std::vector<std::span<const glm::vec3>> blocks;
  blocks.reserve(parts.size());
  for (const auto& part : parts) {
    const Craftable* p = part.Get();
    // A missing part still adds an empty block, so the blocks stay in step with the part numbers
    // that Read goes by.
    blocks.push_back(p != nullptr ? std::span<const glm::vec3>(p->GetVertices())
                                  : std::span<const glm::vec3>());
  }
  const std::vector<std::uint8_t> bytes = PencilFile::Encode(blocks, shape, score, badgeIndex);
  return engine::Files::CreateFolder(pencilsPath()) &&
         engine::Files::WriteAllBytes(FilePath(), bytes);
}

// Removes just the file. The unlocked flag stays, so a later Load would fall back to the default
// values in Read.
void Pencil::DeleteSave() const {
  const std::filesystem::path path = FilePath();
  if (engine::Files::Exists(path)) {
    engine::Files::Delete(path);
  }
}

void Pencil::CreateBadge() {
  // The old badge goes first, so the pencil ends up without one if no badge is found for
  // badgeIndex.
  if (Badge* attached = badge.Get()) {
    engine::Destroy(attached->gameObject());
    badge = nullptr;
  }
  const Game* owner = game();
  const Badges* collection = owner != nullptr ? owner->badges.Get() : nullptr;
  const Badge* original = collection != nullptr ? collection->GetBadge(badgeIndex) : nullptr;
  if (original == nullptr) {
    return;
  }
  Badge& copy = engine::Instantiate(*original, &transform());
  // Gives the copy the original's own name, whatever name Instantiate left on it.
  copy.gameObject().SetName(original->gameObject().name());
  badge = copy;
  // The material depends on the score, so score must be final before this method runs.
  copy.SetMaterial(score);
}

// A broken pencil scores 0 whatever its shape. Without a last part or a target mesh the old score
// stays and no event is sent.
void Pencil::ComputeScore() {
  if (broken) {
    score = 0;
    Analytics::Event("Level:Break");
    return;
  }
  const Craftable* last = parts.empty() ? nullptr : parts.back().Get();
  const engine::MeshFilter* target = targetFilter.Get();
  if (last == nullptr || target == nullptr || !target->sharedMesh()) {
    return;
  }
  const float delta = last->ComputeDelta(*target->sharedMesh());
  // The 105 leaves some slack: a delta up to 2.5 still scores 100, a delta of 10 scores 85, and
  // from 52.5 on the score is 0.
  score = engine::RoundToInt(engine::Clamp(105.0f - 2.0f * delta, 0.0f, 100.0f));
  Analytics::Event("Level:Delta", delta);
}

// Snaps the pencil at the cutter's tip and returns whether it broke. The near piece stays on this
// pencil's own parts, and the far piece becomes a set of copies under a new body that flies off.
bool Pencil::Break(const Cutter& cutter) {
  const Craftable* first = parts.empty() ? nullptr : parts.front().Get();
  if (first == nullptr) {
    return false;
  }
  const glm::vec3 tip = cutter.transform().TransformPoint(cutter.max);
  // A tip within the last half unit of the first part, or beyond it, breaks nothing. With the
  // pencil at x = 0 and size.x = 8, a tip at 7.6 passes and one at 7.4 breaks it.
  if (tip.x > transform().position().x + first->size.x - 0.5f) {
    return false;
  }
  broken = true;

  engine::GameObject& other = engine::Scene::current().CreateGameObject("Other");
  // Takes the pencil's position and rotation, so the pieces below can reuse the parts' local
  // placement and start where the parts were.
  other.transform().SetPosition(transform().position());
  other.transform().SetRotation(transform().rotation());
  auto& body = other.AddComponent<engine::Rigidbody>();
  body.AddForce(glm::vec3(3.0f, 0.0f, 0.0f), engine::ForceMode::Impulse);
  body.AddTorque(engine::Random::OnUnitSphere(), engine::ForceMode::Impulse);

  for (const auto& part : parts) {
    Craftable* p = part.Get();
    if (p == nullptr) {
      continue;
    }
    const glm::vec3 position = p->Slice(tip);
    const engine::MeshRenderer* renderer = p->rend.Get();
    auto slices = engine::ObjectSlicer::Slice(p->gameObject(), position, glm::vec3(1, 0, 0),
                                              renderer ? renderer->sharedMaterial() : nullptr);
    // Where the cut yields no proper halves the part keeps its mesh and adds no piece. The pencil
    // still counts as broken.
    if (!slices || slices->meshes.lower->vertices().size() <= 4 ||
        slices->meshes.upper->vertices().size() <= 4) {
      continue;
    }
    const auto show = [&slices](engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh) {
      if (auto* shown = object.GetComponent<engine::MeshFilter>()) {
        shown->SetSharedMesh(std::move(mesh));
      }
      if (auto* drawn = object.GetComponent<engine::MeshRenderer>()) {
        // The slicer's material list replaces the renderer's, so the slot count is set before the
        // slots are filled.
        drawn->materials().SetCount(static_cast<int>(slices->materials.size()));
        for (std::size_t m = 0; m < slices->materials.size(); ++m) {
          drawn->materials().SetShared(slices->materials[m], static_cast<int>(m));
        }
      }
    };
    // Copied while the part still carries its old mesh; afterwards the copy gets the upper half
    // and the part the lower one.
    engine::GameObject& piece = engine::Instantiate(p->gameObject(), &other.transform());
    piece.transform().SetLocalPosition(p->transform().localPosition());
    piece.transform().SetLocalRotation(p->transform().localRotation());
    piece.transform().SetLocalScale(p->transform().localScale());
    show(piece, slices->meshes.upper);
    show(p->gameObject(), slices->meshes.lower);
  }
  // The flying half is removed after three seconds; the part on the pencil keeps its cut mesh.
  engine::Destroy(other, 3.0f);
  return true;
}

// The outer radius at ring i and angle step j: the largest among the parts, or 0 if there are
// none. Highlight places the band's lower edge with it.
float Pencil::GetRange(int i, int j) const {
  float range = 0.0f;
  for (const auto& part : parts) {
    if (const Craftable* p = part.Get()) {
      range = std::max(range, p->GetRange(i, j));
    }
  }
  return range;
}

void Pencil::ToggleTarget(bool show) {
  if (engine::MeshFilter* target = targetFilter.Get()) {
    target->gameObject().SetActive(show);
  }
}

void Pencil::UpdateMeshes() {
  for (const auto& part : parts) {
    if (Craftable* p = part.Get()) {
      p->UpdateMesh(true);
    }
  }
}

// Packs x, y, z one after another, so vector 2 fills floats 6 to 8. The target must hold at least
// three floats per vector; nothing here checks it.
void Pencil::VectorsToFloats(std::span<const glm::vec3> vectors, std::span<float> floats) {
  for (std::size_t k = 0; k < vectors.size(); ++k) {
    floats[3 * k] = vectors[k].x;
    floats[3 * k + 1] = vectors[k].y;
    floats[3 * k + 2] = vectors[k].z;
  }
}

// The reverse of VectorsToFloats. The number of vectors sets the amount read, so floats must hold
// three times as many values and any further ones are ignored.
void Pencil::FloatsToVectors(std::span<const float> floats, std::span<glm::vec3> vectors) {
  for (std::size_t k = 0; k < vectors.size(); ++k) {
    vectors[k] = glm::vec3(floats[3 * k], floats[3 * k + 1], floats[3 * k + 2]);
  }
}
