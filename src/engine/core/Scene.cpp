/*
 * Builds, copies and tears down the object tree whose roots the scene owns in roots_.
 * Instantiation reserves a remap for the whole source tree, copies it detached, adopts the copy
 * into its owner's list, sets its pose and only then activates it. Callbacks run during teardown
 * may create, move or destroy other objects, so those loops look at roots_ afresh or hold Refs.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Registers each object and component before the first one is copied, because a component copied
// early may hold a Ref to one copied later. The walk takes the object, its components, then its
// children, as Copy does.
void ReserveHierarchy(const GameObject& original, detail::CloneRemap& remap) {
  remap.Reserve(original);
  for (std::size_t i = 0; i < original.componentCount(); ++i) {
    remap.Reserve(original.GetComponentAt(i));
  }
  const Transform& t = original.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    ReserveHierarchy(t.GetChild(i).gameObject(), remap);
  }
}

}  // namespace

Scene& Scene::current() {
  static Scene scene;
  return scene;
}

Scene::~Scene() {
  Clear();
}

GameObject& Scene::CreateGameObject(std::string name) {
  roots_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  GameObject& object = *roots_.back();
  detail::Lifecycle::Refresh(object);
  return object;
}

void Scene::Clear() {
  // The last root is looked up afresh on each pass, so roots created by an OnDestroy are destroyed
  // too.
  while (!roots_.empty()) {
    GameObject& root = *roots_.back();
    detail::Lifecycle::DestroyHierarchy(root);
    // A root whose callbacks kept it alive (or moved it) is dropped all the same.
    if (!roots_.empty() && roots_.back().get() == &root) {
      roots_.pop_back();
    }
  }
  survivors_.clear();
}

void Scene::DontDestroyOnLoad(GameObject& root) {
  if (root.transform().parent() != nullptr) {
    Log::Error("DontDestroyOnLoad: " + root.name() + " is not a root object");
    return;
  }
  // Marking the same root twice leaves one entry.
  if (std::find(survivors_.begin(), survivors_.end(), Ref<GameObject>(root)) == survivors_.end()) {
    survivors_.emplace_back(root);
  }
}

void Scene::Unload() {
  // A marked root that has since been given a parent loses its mark here and shares the fate of
  // its new root.
  std::erase_if(survivors_, [](const Ref<GameObject>& survivor) {
    return !survivor || survivor.Get()->transform().parent() != nullptr;
  });
  // Refs, not pointers: OnDestroy of one root may destroy or create others.
  std::vector<Ref<GameObject>> ending;
  // The list is complete before the first callback runs, so a root created by an OnDestroy is not
  // in it and carries over.
  for (const auto& root : roots_) {
    const Ref<GameObject> ref(*root);
    if (std::find(survivors_.begin(), survivors_.end(), ref) == survivors_.end()) {
      ending.push_back(ref);
    }
  }
  for (const auto& ref : ending) {
    if (GameObject* root = ref.Get()) {
      detail::Lifecycle::DestroyHierarchy(*root);
    }
  }
}

// Builds the copy of one object with its components and children, detached from the scene and
// with no callbacks run; the caller attaches it and activates it.
std::unique_ptr<GameObject> Scene::Copy(const GameObject& original) {
  std::unique_ptr<GameObject> copy(new GameObject(original, 0));
  for (std::size_t i = 0; i < original.componentCount(); ++i) {
    copy->Attach(original.GetComponentAt(i).Clone(), false);
  }
  const Transform& from = original.transform();
  Transform& to = copy->transform();
  for (int i = 0; i < from.childCount(); ++i) {
    std::unique_ptr<GameObject> child = Copy(from.GetChild(i).gameObject());
    // Linked by hand because SetParent expects to find the object in an owner's list, and the
    // child is in none yet.
    child->transform().parent_ = &to;
    to.children_.push_back(std::move(child));
  }
  return copy;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> copy, Transform* parent) {
  GameObject& object = *copy;
  // No MarkStale is needed: a copied transform starts out stale, and nothing has read its world
  // pose yet.
  object.transform().parent_ = parent;
  (parent != nullptr ? parent->children_ : roots_).push_back(std::move(copy));
  return object;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent,
                               const glm::vec3* position, const glm::quat* rotation) {
  std::unique_ptr<GameObject> copy;
  {
    detail::CloneRemap remap;
    ReserveHierarchy(original, remap);
    remap.Activate();
    copy = Copy(original);
    // Remapping ends before activation; otherwise a Ref to the original copied in Awake would be
    // redirected to the copy.
    remap.Deactivate();
  }
  copy->SetName(copy->name() + "(Clone)");
  // Activation waits until the pose is set, so that Awake sees where the copy is.
  const bool active = copy->activeSelf_;
  copy->activeSelf_ = false;
  GameObject& object = current().Adopt(std::move(copy), parent);
  Transform& t = object.transform();
  // The rotation is dereferenced whenever a position is given, so callers pass both or neither.
  if (position != nullptr) {
    t.SetPosition(*position);
    t.SetRotation(*rotation);
  } else if (parent == nullptr) {
    // The copied local values were relative to the original's parent, so a root takes the world
    // position and rotation instead. Scale stays local: local scale 1 under a parent of scale 2
    // gives a root of scale 1.
    t.SetPosition(original.transform().position());
    t.SetRotation(original.transform().rotation());
  }
  object.activeSelf_ = active;
  detail::Lifecycle::Refresh(object);
  return object;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Scene::Instantiate(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
  return Scene::Instantiate(original, parent, &position, &rotation);
}

void Destroy(GameObject& object, float delay) {
  detail::Lifecycle::ScheduleDestroy(object, true, std::max(delay, 0.0f));
}

void Destroy(Component& component, float delay) {
  if (&component == &component.transform()) {
    Log::Error("Destroy: the Transform of {} goes only with its object", component.name());
    return;
  }
  // With a delay of 2 seconds only the schedule entry is made, and the component is left alone
  // until then.
  if (delay <= 0.0f) {
    detail::Lifecycle::BeginDestroy(component);
  }
  detail::Lifecycle::ScheduleDestroy(component, false, std::max(delay, 0.0f));
}

}  // namespace engine
