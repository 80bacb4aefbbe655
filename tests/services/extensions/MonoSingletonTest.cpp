/*
 * Checks how a component becomes the one instance of its class: Instance() takes one already in
 * the scene or makes a game object for it, and an extra component is destroyed. The test service
 * counts its own wakings, so a duplicate that woke would show in the count. Components that were
 * told to go are looked at after a driver step. The last test shows that an instance deep in a
 * hierarchy survives an unload together with its root.
 */
#include "services/extensions/MonoSingleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/ServicesFixture.h"

namespace services::testing {
namespace {

class Service final : public MonoSingleton<Service> {
 public:
  static constexpr std::string_view kClassName = "Service";
  static inline int wakes = 0;

 protected:
  void OnAwake() override { ++wakes; }
};

// Asks for the instance while its object wakes, before the services beside it have woken.
class EarlyCaller final : public engine::Cloneable<EarlyCaller, engine::Behaviour> {
 public:
  Service* found = nullptr;

 protected:
  void Awake() override { found = &Service::Instance(); }
};

class MonoSingletonTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The counter is static and outlives a test, so it has to go back to zero for the next one.
    Service::wakes = 0;
  }

  static int ServicesInScene() {
    return static_cast<int>(engine::FindObjectsOfType<Service>().size());
  }
};

TEST_F(MonoSingletonTest, WithNoneInTheSceneOneIsMadeOnAnObjectNamedAfterTheClass) {
  Service& service = Service::Instance();
  EXPECT_EQ(service.gameObject().name(), "Service");
  EXPECT_EQ(&Service::Instance(), &service);
  EXPECT_EQ(ServicesInScene(), 1);
  EXPECT_EQ(Service::wakes, 1);
}

TEST_F(MonoSingletonTest, OneInTheSceneIsTheInstance) {
  auto& placed = engine::Scene::current().CreateGameObject("Services").AddComponent<Service>();
  // The count is taken before Instance(), so an object made by that call would raise it.
  const int roots = engine::Scene::current().rootCount();
  EXPECT_EQ(&Service::Instance(), &placed);
  EXPECT_EQ(engine::Scene::current().rootCount(), roots);
}

TEST_F(MonoSingletonTest, TwoInTheSceneKeepTheFirstAndDestroyTheOtherComponentOnly) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject("Services");
  // On an inactive object the added components don't wake, so all three can be put in place first.
  // SetActive then wakes them, and caller, added first, asks for the instance before either
  // Service has woken.
  object.SetActive(false);
  auto& caller = object.AddComponent<EarlyCaller>();
  auto& first = object.AddComponent<Service>();
  const engine::Ref<Service> second(object.AddComponent<Service>());
  object.SetActive(true);
  EXPECT_EQ(caller.found, &first);
  driver.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(ServicesInScene(), 1);
  EXPECT_EQ(&Service::Instance(), &first);
  EXPECT_TRUE(object.activeInHierarchy());
  // The duplicate ran no waking of its own.
  EXPECT_EQ(Service::wakes, 1);
}

TEST_F(MonoSingletonTest, ALaterDuplicateRemovesItselfWithoutWaking) {
  Service& instance = Service::Instance();
  engine::GameObject& other = engine::Scene::current().CreateGameObject("Other");
  // The Ref turns false once the component is destroyed, where a plain reference would dangle.
  const engine::Ref<Service> duplicate(other.AddComponent<Service>());
  driver.Step();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(&Service::Instance(), &instance);
  EXPECT_EQ(Service::wakes, 1);
}

TEST_F(MonoSingletonTest, AGoneInstanceIsFoundOrMadeAgain) {
  engine::Destroy(Service::Instance().gameObject());
  driver.Step();
  EXPECT_EQ(ServicesInScene(), 0);
  Service::Instance();
  EXPECT_EQ(ServicesInScene(), 1);
}

TEST_F(MonoSingletonTest, TheInstancesRootOutlivesAChangeOfScene) {
  engine::Scene& scene = engine::Scene::current();
  engine::GameObject& root = scene.CreateGameObject("Root");
  engine::GameObject& middle = scene.CreateGameObject("Middle");
  middle.transform().SetParent(&root.transform());
  engine::GameObject& leaf = scene.CreateGameObject("Leaf");
  leaf.transform().SetParent(&middle.transform());
  EXPECT_EQ(&Service::GetRootTransform(leaf.transform()), &root.transform());
  EXPECT_EQ(&Service::GetRootTransform(root.transform()), &root.transform());

  // The service sits two levels down, so it can only survive if its root is kept. The bystander
  // shows that the unload did remove other objects.
  const engine::Ref<Service> service(leaf.AddComponent<Service>());
  const engine::Ref<engine::GameObject> bystander(scene.CreateGameObject("Bystander"));
  scene.Unload();
  EXPECT_TRUE(service);
  EXPECT_FALSE(bystander);
}

}  // namespace
}  // namespace services::testing
