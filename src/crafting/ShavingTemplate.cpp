/*
 * Assembles a two-object hierarchy, root and child strip, and wires the components of both into
 * one Spiral, which is returned for the caller to copy.
 */
#include "crafting/ShavingTemplate.h"

#include <utility>

#include "crafting/Spiral.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

Spiral& ShavingTemplate::Build(std::string name) {
  engine::GameObject& root = engine::Scene::current().CreateGameObject(std::move(name));
  engine::GameObject& strip = engine::Scene::current().CreateGameObject("Strip");
  strip.transform().SetParent(&root.transform(), false);

  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  auto& spiral = root.AddComponent<Spiral>();
  spiral.body = body;
  // Spiral's Initialize, Move and Throw use these references without a null check, so all of them
  // must be set before the first shaving starts.
  spiral.filter = strip.AddComponent<engine::MeshFilter>();
  spiral.rend = strip.AddComponent<engine::MeshRenderer>();
  spiral.coll = strip.AddComponent<engine::MeshCollider>();
  return spiral;
}
