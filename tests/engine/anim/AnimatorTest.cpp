/*
 * Checks which state an Animator reports as current: an empty one with zero length before any is
 * added, then the first added, and after that whichever known state Play names.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/LogCapture.h"

namespace engine::testing {
namespace {

using AnimatorTest = EngineTest;

TEST_F(AnimatorTest, TheFirstStatePlaysUntilAnotherKnownStateIsPlayed) {
  Animator& animator = Scene::current().CreateGameObject("Chest").AddComponent<Animator>();
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().length, 0.0f);
  animator.AddState("Idle", 1.0f);
  animator.AddState("Open", 0.75f);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "Idle");
  animator.Play("Open");
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().length, 0.75f);

  ::LogCapture log;
  // An unknown name leaves the current state alone and logs the object's name, so the capture must
  // already exist here.
  animator.Play("Fly");
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "Open");
  EXPECT_TRUE(log.Logged("Chest has no state \"Fly\""));
}

}  // namespace
}  // namespace engine::testing
