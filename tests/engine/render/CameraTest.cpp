/*
 * Checks which camera counts as the main one and where a ray through the screen starts and points.
 * Cameras are found through the current scene, which all tests in the process share, so the
 * fixture clears it after each test.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

class CameraInScene : public testing::Test {
 protected:
  void TearDown() override { Scene::current().Clear(); }
};

TEST_F(CameraInScene, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  GameObject& plain = Scene::current().CreateGameObject("Plain");
  plain.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);

  GameObject& first = Scene::current().CreateGameObject("First");
  first.SetTag("MainCamera");
  Camera& firstCamera = first.AddComponent<Camera>();
  GameObject& second = Scene::current().CreateGameObject("Second");
  second.SetTag("MainCamera");
  Camera& secondCamera = second.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &firstCamera);

  firstCamera.SetEnabled(false);
  // Disabling the first camera's component passes the role on; switching off the second camera's
  // whole object then leaves none.
  EXPECT_EQ(Camera::main(), &secondCamera);
  second.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(RenderWorld::cameras().size(), 1u);  // only the untagged one is still enabled
}

TEST_F(CameraInScene, RayThroughTheScreenCentreRunsAlongTheCamerasForward) {
  GameObject& object = Scene::current().CreateGameObject("Camera");
  object.transform().SetPosition({1.0f, 2.0f, 3.0f});
  Camera& camera = object.AddComponent<Camera>();
  camera.SetPixelSize({540.0f, 960.0f});
  // (270, 480) is the middle of 540 by 960. The camera is not turned, so the ray runs along +z and
  // starts on the near plane, at 3 plus nearClipPlane.
  const Ray ray = camera.ScreenPointToRay({270.0f, 480.0f, 0.0f});
  EXPECT_NEAR(ray.direction().z, 1.0f, 1e-5f);
  EXPECT_NEAR(ray.origin().z, 3.0f + camera.nearClipPlane, 1e-5f);
  EXPECT_EQ(camera.fieldOfView, 60.0f);
}

}  // namespace
}  // namespace engine
