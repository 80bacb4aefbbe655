/*
 * Runs the tween shortcuts for transforms on a small scene and checks the position, scale or
 * rotation they leave behind. The transform handed to a shortcut also serves as the tween's
 * target, so killing by that transform, or destroying it, ends its tweens. The child sits under a
 * parent that the fixture moves but does not turn, which lets the tests tell world from local
 * movement.
 */
#include "engine/anim/TransformTweens.h"

#include "engine/anim/TweenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

class TransformTweening : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    Scene::current().Clear();
    parent = &Scene::current().CreateGameObject("parent").transform();
    parent->SetPosition({10, 0, 0});
    child = &Scene::current().CreateGameObject("child").transform();
    // Passing false keeps the child's local position at zero, which puts it at world x = 10.
    child->SetParent(parent, false);
  }
  void TearDown() override {
    Scene::current().Clear();
    TweenTest::TearDown();
  }

  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(TransformTweening, MovesInWorldOrLocalSpace) {
  // World x runs from 10 to 12, so halfway is 11.
  Tweens::Move(*child, {12, 0, 0}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(child->position().x, 11);
  Tweens::KillAll();

  Tweens::LocalMove(*child, {0, 4, 0}, 1).SetEase(Ease::Linear);
  Step(1);
  EXPECT_EQ(child->localPosition(), glm::vec3(0, 4, 0));
  EXPECT_EQ(child->position(), glm::vec3(10, 4, 0));  // under the parent at x = 10
}

TEST_F(TransformTweening, AdditiveMovesOnOneTransformAddUp) {
  // Two yoyo loops go up by 1 and back within the 2 seconds stepped and add nothing in the end, so
  // only the −15 and −5 remain.
  Tweens::LocalMoveBy(*child, {0, 1, 0}, 1).SetLoops(2, LoopType::Yoyo);
  Tweens::LocalMoveBy(*child, {0, -15, -5}, 1);
  Step(0.25f, 8);
  EXPECT_NEAR(child->localPosition().y, -15, 1e-4f);
  EXPECT_NEAR(child->localPosition().z, -5, 1e-4f);
}

TEST_F(TransformTweening, KillingByTheTransformStopsOnlyItsTweens) {
  Tweens::Scale(*child, 3, 1);
  Tweens::Scale(*parent, 3, 1);
  Tweens::Kill(*child);
  Step(1);
  EXPECT_EQ(child->localScale(), glm::vec3(1));
  EXPECT_EQ(parent->localScale(), glm::vec3(3));
}

TEST_F(TransformTweening, ATweenOfADestroyedTransformEndsQuietly) {
  Tweens::LocalMove(*child, {0, 4, 0}, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
  Step(0.5f);
  Scene::current().Clear();
  // This pass finds the target gone and kills the tween without completing it.
  Step(0.5f);
  EXPECT_EQ(log, std::vector<std::string>{"kill"});
}

TEST_F(TransformTweening, PunchScaleEndsExactlyOnTheStartScale) {
  child->SetLocalScale({1, 2, 0.5f});
  Tween punch = Tweens::PunchScale(*child, glm::vec3(0.5f), 0.25f);
  // The steps do not divide 0.25 evenly, so the last one runs past the end.
  while (punch.IsActive()) {
    Step(0.017f);
  }
  EXPECT_EQ(child->localScale(), glm::vec3(1, 2, 0.5f));
}

TEST_F(TransformTweening, LocalRotateTurnsAboutOneAxisWhenOnlyOneChanges) {
  child->SetLocalEulerAngles({100, 0, 0});
  Tweens::LocalRotate(*child, {120, 0, 0}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_NEAR(Angle(child->localRotation(), Euler(110, 0, 0)), 0, 1e-2f);

  Tweens::KillAll();
  child->SetLocalRotation(Euler(0, 0, 0));
  Tweens::RotateQuaternion(*child, Euler(0, 90, 0), 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_NEAR(Angle(child->rotation(), Euler(0, 45, 0)), 0, 1e-2f);
}

}  // namespace
}  // namespace engine
