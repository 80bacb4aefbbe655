/*
 * Turns the badge definitions into template objects in the current scene and fills the lists the
 * badges panel reads. Build first resolves the quality materials, because each badge then wears
 * the last of them, and after that makes the three groups one by one under a common "Badges"
 * folder. For each group Outline gives a flat shape, Slab thickens it into one mesh shared by the
 * whole group, and AddSparkle hangs a particle emitter on the badges that ask for one. The
 * templates passed in must already hold their materials, and their root if the folder is to hang
 * below it.
 */
#include "content/BadgeBuilder.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "progression/Badge.h"
#include "progression/Badges.h"

namespace {

constexpr float kThickness = 0.25f;  // of every model, in units of its radius

// The outline of a group's model in the xy plane, counter-clockwise and star-shaped about the
// origin, of radius 1.
std::vector<glm::vec2> Outline(BadgeType type) {
  std::vector<glm::vec2> points;
  // Spaces count points evenly over a full turn, starting at phase, and lets radius(i) pull single
  // points in or out. The last point is not a repeat of the first, so users of the outline must
  // close it themselves.
  const auto ring = [&points](int count, float phase, auto radius) {
    for (int i = 0; i < count; ++i) {
      const float angle = phase + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                      static_cast<float>(count);
      points.push_back(radius(i) * glm::vec2(std::cos(angle), std::sin(angle)));
    }
  };
  switch (type) {
    case BadgeType::Collection:
      ring(32, 0.0f, [](int) { return 1.0f; });
      break;
    case BadgeType::Shop:
      // Ten points 36 degrees apart, starting straight up: even indices reach radius 1 and odd
      // ones 0.45, which makes five tips with a notch between neighbours.
      ring(10, std::numbers::pi_v<float> / 2.0f, [](int i) { return i % 2 == 0 ? 1.0f : 0.45f; });
      break;
    // Six points 60 degrees apart from the top: indices 0 and 3 are the top and bottom tips at
    // radius 1, the other four sit at 0.7.
    case BadgeType::Mystery:
      // Taller than wide, cut at the shoulders.
      ring(6, std::numbers::pi_v<float> / 2.0f,
           [](int i) { return i == 0 || i == 3 ? 1.0f : 0.7f; });
      break;
  }
  return points;
}

// The outline extruded to a slab: a fan on each face and a quad per side, the sides split from
// the faces so that the normals keep the edges sharp.
std::shared_ptr<engine::Mesh> Slab(BadgeType type) {
  const std::vector<glm::vec2> outline = Outline(type);
  const int n = static_cast<int>(outline.size());
  const float half = kThickness * 0.5f;
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  // Each face adds its centre and then its n rim points. For the ten-point star the front takes
  // vertices 0 to 10, the back 11 to 21, and the sides start at 22.
  for (const float z : {half, -half}) {
    const int centre = static_cast<int>(vertices.size());
    vertices.emplace_back(0.0f, 0.0f, z);
    for (const glm::vec2 p : outline) {
      vertices.emplace_back(p, z);
    }
    for (int i = 0; i < n; ++i) {
      const int a = centre + 1 + i;
      // The remainder closes the fan: for the last i the second corner is the first rim point
      // again.
      const int b = centre + 1 + (i + 1) % n;
      // Counter-clockwise seen from outside: the front face looks along +z, the back along -z.
      if (z > 0.0f) {
        triangles.insert(triangles.end(), {centre, a, b});
      } else {
        triangles.insert(triangles.end(), {centre, b, a});
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    const glm::vec2 p = outline[static_cast<std::size_t>(i)];
    const glm::vec2 q = outline[static_cast<std::size_t>((i + 1) % n)];
    const int first = static_cast<int>(vertices.size());
    // Four fresh vertices per side, even where neighbours touch, since a shared vertex would
    // average their normals. Taken in the order back p, back q, front q, front p they run
    // counter-clockwise seen from outside, which relies on the outline itself being
    // counter-clockwise.
    vertices.insert(vertices.end(), {glm::vec3(p, -half), glm::vec3(q, -half), glm::vec3(q, half),
                                     glm::vec3(p, half)});
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  // Normals and bounds are derived from the geometry, so both wait until vertices and triangles
  // are set.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

void AddSparkle(engine::GameObject& model) {
  engine::GameObject& holder = engine::Scene::current().CreateGameObject("Sparkle");
  holder.transform().SetParent(&model.transform(), false);
  auto& system = holder.AddComponent<engine::ParticleSystem>();
  system.main.looping = true;
  system.main.duration = 1.0f;
  system.main.startLifetime = {0.4f, 0.8f};
  system.main.startSpeed = {0.2f, 0.6f};
  system.main.startSize = {0.08f, 0.16f};
  system.main.startColor = {glm::vec4(1.0f, 0.95f, 0.8f, 1.0f), glm::vec4(0.8f, 0.7f, 1.0f, 1.0f)};
  system.emission.rateOverTime = 8.0f;
  system.shape.radius = 0.8f;
  // Room to spare: 8 particles a second living at most 0.8 seconds keep about 6 alive at once.
  system.SetMaxParticles(16);
  holder.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(
      std::make_shared<engine::Material>("Particles"));
}

}  // namespace

void BadgeBuilder::Build(const Content& content, const ContentTemplates& templates,
                         Badges& badges) {
  const BadgesDefinition& definitions = content.badges;
  badges.materials.clear();
  for (const std::string& name : definitions.materials) {
    const auto found = templates.materials.find(name);
    // A name that is not found still adds a null entry, so each index stays that of its score
    // mark.
    badges.materials.push_back(found != templates.materials.end() ? found->second : nullptr);
  }
  engine::GameObject& folder = engine::Scene::current().CreateGameObject("Badges");
  if (engine::GameObject* root = templates.root.Get()) {
    folder.transform().SetParent(&root->transform(), false);
  }
  const auto group = [&](const std::vector<BadgeDefinition>& list, BadgeType type,
                         std::vector<engine::Ref<Badge>>& into) {
    into.clear();
    const std::shared_ptr<engine::Mesh> mesh = Slab(type);
    for (const BadgeDefinition& definition : list) {
      engine::GameObject& model = engine::Scene::current().CreateGameObject(definition.name);
      model.transform().SetParent(&folder.transform(), false);
      // Position and angles come from the shared definitions, not from the single badge, so the
      // templates all stand in the same spot.
      model.transform().SetLocalPosition(definitions.pencilPosition);
      model.transform().SetLocalEulerAngles(definitions.pencilAngles);
      model.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
      auto& renderer = model.AddComponent<engine::MeshRenderer>();
      // Until a score colours it, a badge shows in the best quality.
      if (!badges.materials.empty() && badges.materials.back()) {
        renderer.SetSharedMaterial(badges.materials.back());
      }
      Badge& badge = model.AddComponent<Badge>();
      badge.type = type;
      badge.cost = definition.cost;
      // The flag is a number in the definition and only 1 counts as set; the same goes for sparkle
      // below.
      badge.defaultUnlocked = definition.defaultUnlocked == 1;
      if (definition.sparkle == 1) {
        AddSparkle(model);
      }
      into.emplace_back(badge);
    }
  };
  group(definitions.collection, BadgeType::Collection, badges.collection1);
  group(definitions.shop, BadgeType::Shop, badges.shop);
  group(definitions.mystery, BadgeType::Mystery, badges.mystery);
}
