/*
 * Checks what a scene unload destroys and what it spares. Objects are watched through Refs, which
 * turn false once their object is gone, while a Recorder writes callbacks into a journal. Only
 * roots can be marked to survive; their children share their fate, and Clear spares nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "support/LogCapture.h"

namespace engine::testing {
namespace {

using SceneChange = EngineTest;

TEST_F(SceneChange, OnlyMarkedRootsAndTheirChildrenOutliveIt) {
  Scene& scene = Scene::current();
  std::vector<std::string> journal;
  GameObject& kept = scene.CreateGameObject("Kept");
  GameObject& keptChild = scene.CreateGameObject("KeptChild");
  keptChild.transform().SetParent(&kept.transform());
  GameObject& ended = scene.CreateGameObject("Ended");
  ended.AddComponent<Recorder>(journal);
  scene.DontDestroyOnLoad(kept);
  scene.DontDestroyOnLoad(kept);  // marking twice changes nothing

  const Ref<GameObject> keptRef(kept), childRef(keptChild), endedRef(ended);
  // Drops what creation noted, so that the comparison below covers the unload alone.
  journal.clear();
  scene.Unload();
  EXPECT_TRUE(keptRef);
  EXPECT_TRUE(childRef);
  EXPECT_FALSE(endedRef);
  EXPECT_EQ(journal, (std::vector<std::string>{"Ended:OnDisable", "Ended:OnDestroy"}));
  // Kept is the one root left; KeptChild hangs below it and does not count.
  EXPECT_EQ(scene.rootCount(), 1);

  // A marked root that became a child goes with its new root; Clear takes everything.
  GameObject& holder = scene.CreateGameObject("Holder");
  kept.transform().SetParent(&holder.transform());
  // Holder was never marked, so Kept is destroyed with it in spite of its own mark.
  scene.Unload();
  EXPECT_FALSE(keptRef);
  GameObject& again = scene.CreateGameObject("Again");
  scene.DontDestroyOnLoad(again);
  scene.Clear();
  EXPECT_EQ(scene.rootCount(), 0);
}

TEST_F(SceneChange, AChildCannotBeMarked) {
  Scene& scene = Scene::current();
  GameObject& root = scene.CreateGameObject("Root");
  GameObject& child = scene.CreateGameObject("Child");
  child.transform().SetParent(&root.transform());
  ::LogCapture log;
  // The call is refused with a log line and leaves no mark, so Child goes with Root.
  scene.DontDestroyOnLoad(child);
  EXPECT_TRUE(log.Logged("Child is not a root object"));
  const Ref<GameObject> childRef(child);
  scene.Unload();
  EXPECT_FALSE(childRef);
}

}  // namespace
}  // namespace engine::testing
