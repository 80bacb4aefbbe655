/*
 * Exercises a scene from creating objects to clearing it: copying hierarchies with Instantiate,
 * searching them, and ending them with their callbacks. Linker carries members that a copy has to
 * treat differently, and like Recorder it notes callbacks in a journal owned by the test. Tests
 * clear the journal between phases so that a comparison shows the callbacks of one step, and
 * driver.Step runs the frame in which Start and Update take place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace engine::testing {
namespace {

struct Asset {
  int value = 0;
};

// Holds links inside and outside its hierarchy and a shared asset, as game templates do.
class Linker : public Cloneable<Linker, Behaviour> {
 public:
  Ref<GameObject> child;
  Ref<Transform> outside;
  Ref<Linker> self;
  std::shared_ptr<Asset> asset;
  // Borrowed, and copied as a plain pointer, so a clone writes to the same vector as its original.
  std::vector<std::string>* journal = nullptr;
  bool started = false;

  Linker() { AddFrameCalls(FrameCalls::Update); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }

 private:
  void Note(const char* what) {
    if (journal != nullptr) {
      // The name is read at the moment of the call: a clone's Awake is already noted as
      // "t(Clone)".
      journal->push_back(name() + ":" + what);
    }
  }
};

class SceneObjects : public EngineTest {
 protected:
  Scene& scene = Scene::current();

  // root { a { a1 }, b (inactive) { b1 }, c }
  GameObject& Tree() {
    GameObject& root = scene.CreateGameObject("root");
    for (const char* name : {"a", "b", "c"}) {
      scene.CreateGameObject(name).transform().SetParent(&root.transform());
    }
    scene.CreateGameObject("a1").transform().SetParent(root.transform().Find("a"));
    scene.CreateGameObject("b1").transform().SetParent(root.transform().Find("b"));
    root.transform().Find("b")->gameObject().SetActive(false);
    return root;
  }
};

TEST_F(SceneObjects, InstantiateRemapsInsideLinksAndKeepsOutsideOnesAndAssets) {
  GameObject& outside = scene.CreateGameObject("outside");
  GameObject& original = scene.CreateGameObject("template");
  GameObject& child = scene.CreateGameObject("child");
  child.transform().SetParent(&original.transform());
  Linker& linker = original.AddComponent<Linker>();
  linker.child = child;
  linker.outside = outside.transform();
  linker.self = linker;
  linker.asset = std::make_shared<Asset>();

  GameObject& copy = Instantiate(original);
  auto* copied = copy.GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copy.name(), "template(Clone)");
  ASSERT_EQ(copy.transform().childCount(), 1);
  // The link was to the template's child and must now lead to the copy's child at the same place.
  EXPECT_EQ(copied->child.Get(), &copy.transform().GetChild(0).gameObject());
  EXPECT_EQ(copied->self.Get(), copied);
  EXPECT_EQ(copied->outside.Get(), &outside.transform());
  // The shared_ptr is copied, not the Asset, so both components hold the same one.
  EXPECT_EQ(copied->asset, linker.asset);
  EXPECT_EQ(copy.transform().GetChild(0).name(), "child");
  // The original's links are untouched.
  EXPECT_EQ(linker.child.Get(), &child);
}

TEST_F(SceneObjects, InstantiateWakesTheCopyInsideTheCallAndStartsItBeforeItsFirstUpdate) {
  std::vector<std::string> journal;
  GameObject& original = scene.CreateGameObject("t");
  original.SetActive(false);
  original.AddComponent<Linker>().journal = &journal;

  GameObject& inactiveCopy = Instantiate(original);
  EXPECT_FALSE(inactiveCopy.activeSelf());
  // Neither the template nor its copy has woken: a component on an inactive object waits for
  // activation.
  EXPECT_TRUE(journal.empty());

  original.SetActive(true);
  journal.clear();
  Instantiate(original);
  EXPECT_EQ(journal, (std::vector<std::string>{"t(Clone):Awake", "t(Clone):OnEnable"}));
  journal.clear();
  // Both Starts come before either Update, and the inactive copy adds nothing.
  driver.Step(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"t:Start", "t(Clone):Start", "t:Update", "t(Clone):Update"}));
}

TEST_F(SceneObjects, InstantiatePlacesTheCopy) {
  GameObject& parent = scene.CreateGameObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& original = scene.CreateGameObject("t");
  original.transform().SetPosition({1, 2, 3});
  original.transform().SetLocalScale({2, 2, 2});

  GameObject& root = Instantiate(original);
  EXPECT_EQ(root.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(root.transform().parent(), nullptr);

  // With just a parent given, the template's position is taken as local, so this copy stands at
  // (11, 2, 3) in the world.
  GameObject& under = Instantiate(original, &parent.transform());
  EXPECT_EQ(under.transform().parent(), &parent.transform());
  EXPECT_EQ(under.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(under.transform().localScale(), glm::vec3(2, 2, 2));

  // A given position is in world space: under the parent at x = 10 the local position is (-10, 5,
  // 0).
  GameObject& placed = Instantiate(original, {0, 5, 0}, Euler(0, 90, 0), &parent.transform());
  EXPECT_NEAR(glm::distance(placed.transform().position(), glm::vec3(0, 5, 0)), 0, 1e-5f);

  Linker& component = original.AddComponent<Linker>();
  // Copying a component copies its whole GameObject and returns the matching component of the
  // copy.
  Linker& copied = Instantiate(component);
  EXPECT_NE(&copied, &component);
  EXPECT_EQ(copied.gameObject().name(), "t(Clone)");
}

TEST_F(SceneObjects, GetComponentsInChildrenIsPreOrderWithTheObjectFirst) {
  GameObject& root = Tree();
  root.SetActive(false);  // the object itself counts whatever its state
  std::vector<std::string> names;
  for (Transform* t : root.GetComponentsInChildren<Transform>()) {
    names.push_back(t->name());
  }
  // With root off, nothing here is active in the hierarchy, yet a, a1 and c are listed. What
  // leaves b out is its own flag, and b1 is skipped along with it.
  EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "c"}));
  names.clear();
  for (Transform* t : root.GetComponentsInChildren<Transform>(true)) {
    names.push_back(t->name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "b", "b1", "c"}));
  EXPECT_EQ(root.GetComponentInChildren<Linker>(), nullptr);
}

TEST_F(SceneObjects, FindSkipsInactiveObjectsButNotDisabledComponents) {
  GameObject& root = Tree();
  // Transform::Find walks through inactive objects, so it reaches b1 although b is off.
  root.transform().Find("b/b1")->gameObject().AddComponent<Linker>();
  Linker& onC = root.transform().Find("c")->gameObject().AddComponent<Linker>();
  Linker& onA1 = root.transform().Find("a/a1")->gameObject().AddComponent<Linker>();
  onA1.SetEnabled(false);

  EXPECT_EQ(GameObject::Find("b1"), nullptr);
  EXPECT_EQ(GameObject::Find("a1"), &onA1.gameObject());
  EXPECT_EQ(GameObject::Find("root/a/a1"), &onA1.gameObject());
  EXPECT_EQ(GameObject::Find("nothing"), nullptr);

  // The Linker on b1 is left out because b is off; the disabled one on a1 counts.
  std::vector<Linker*> all = FindObjectsOfType<Linker>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_LT(all[0]->GetInstanceID(), all[1]->GetInstanceID());
  EXPECT_TRUE((all[0] == &onC && all[1] == &onA1) || (all[0] == &onA1 && all[1] == &onC));
  EXPECT_NE(FindObjectOfType<Linker>(), nullptr);
  root.SetActive(false);
  EXPECT_EQ(FindObjectOfType<Linker>(), nullptr);
}

TEST_F(SceneObjects, ClearEndsEveryObjectWithItsCallbacks) {
  std::vector<std::string> journal;
  scene.CreateGameObject("a").AddComponent<Recorder>(journal);
  // Clear destroys the object, so it is watched through a Ref; a plain reference would dangle.
  const Ref<GameObject> ref(&scene.GetRoot(0));
  journal.clear();
  scene.Clear();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(ref.IsAlive());
}

}  // namespace
}  // namespace engine::testing
