#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// The one current scene: it owns every root game object, and through their transforms the whole
// hierarchy.
class Scene {
 public:
  static Scene& current();

  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active root object.
  GameObject& CreateGameObject(std::string name = "GameObject");

  int rootCount() const noexcept { return static_cast<int>(roots_.size()); }
  GameObject& GetRoot(int index) const { return *roots_[index]; }

  // Destroys every object now, with OnDisable and OnDestroy, as when the scene ends.
  void Clear();

  // Marks a root object, and with it its whole hierarchy, to outlive a change of scene. Only roots
  // can be marked: a child is refused with a log line.
  void DontDestroyOnLoad(GameObject& root);
  // Ends the scene as a change of scene does: destroys every root object now, with OnDisable and
  // OnDestroy, except those marked to survive.
  void Unload();

  // Visits every object active in the hierarchy, depth first; stops when visit returns false.
  template <class F>
  void VisitActive(F&& visit) const;

 private:
  friend class Transform;
  friend class detail::Lifecycle;

  friend GameObject& Instantiate(const GameObject&, Transform*);
  friend GameObject& Instantiate(const GameObject&, glm::vec3, glm::quat, Transform*);

  Scene() = default;
  ~Scene();

  template <class F>
  static bool VisitActiveFrom(const GameObject& object, F& visit);

  static std::unique_ptr<GameObject> Copy(const GameObject& original);
  GameObject& Adopt(std::unique_ptr<GameObject> copy, Transform* parent);
  // Without a position the copy keeps the original's local pose under a parent, or takes its
  // world pose as a root.
  static GameObject& Instantiate(const GameObject& original, Transform* parent,
                                 const glm::vec3* position, const glm::quat* rotation);

  std::vector<std::unique_ptr<GameObject>> roots_;
  // Destroyed ones read as null and are dropped on the next Unload.
  std::vector<Ref<GameObject>> survivors_;
};

// A deep copy of original and its children with every component. Refs inside the copied hierarchy
// point into the copy, Refs to anything else and shared assets stay as they are. The copy is named
// "<name>(Clone)" and keeps the original's active flag; when it is active in the hierarchy, Awake
// and OnEnable of its behaviours run before this returns. Without a parent it is a root at the
// original's world pose; with one it keeps the original's local pose under it.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr);

// Destruction is deferred to the end of the frame, or to the end of the first frame at which
// delay seconds of game time have passed. The object and its children go with their components;
// a component destroyed without delay gets OnDisable and loses its routines at once, and
// OnDestroy when it is destroyed. Until then the object is still there; afterwards every Ref to
// it reads as null.
void Destroy(GameObject& object, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);

// Components on objects active in the hierarchy, whatever their own enabled flag.
template <class T>
T* FindObjectOfType();
// Sorted by instance id.
template <class T>
std::vector<T*> FindObjectsOfType();

template <class F>
bool Scene::VisitActiveFrom(const GameObject& object, F& visit) {
  if (!visit(object)) {
    return false;
  }
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i).gameObject();
    if (child.activeInHierarchy() && !VisitActiveFrom(child, visit)) {
      return false;
    }
  }
  return true;
}

template <class F>
void Scene::VisitActive(F&& visit) const {
  for (const auto& root : roots_) {
    if (root->activeInHierarchy() && !VisitActiveFrom(*root, visit)) {
      return;
    }
  }
}

template <class T>
T& Instantiate(const T& original, Transform* parent) {
  const GameObject& source = original.gameObject();
  std::size_t index = 0;
  while (&source.GetComponentAt(index) != &original) {
    ++index;
  }
  GameObject& copy = Instantiate(source, parent);
  return static_cast<T&>(copy.GetComponentAt(index));
}

template <class T>
T* FindObjectOfType() {
  T* found = nullptr;
  Scene::current().VisitActive([&](const GameObject& object) {
    found = object.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> found;
  Scene::current().VisitActive([&](const GameObject& object) {
    object.GetComponents<T>(found);
    return true;
  });
  std::sort(found.begin(), found.end(),
            [](const T* a, const T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return found;
}

}  // namespace engine
