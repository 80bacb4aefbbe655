/*
 * Checks the way from scene objects to pixels. Each test puts objects with mesh, material and
 * renderer components into the current scene, next to the camera and light that SetUp creates,
 * then has RenderWorld draw the scene into the offscreen target and reads it back. The scene
 * outlives a single test, so TearDown has to empty it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "GpuFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine::test {
namespace {

// A scene with a main camera at −5 on z, a light shining along +z and no ambient, drawn through
// the render world the frame's render hook uses.
class GpuScene : public GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    if (IsSkipped())
      return;
    renderer_.SetAmbient({.sky = glm::vec3(0.0f), .ground = glm::vec3(0.0f)});
    GameObject& camera = Scene::current().CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.0f, -5.0f});
    camera.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // Created second, after the camera, so the light is root 1; the light test finds it by that
    // index.
    Scene::current().CreateGameObject("Light").AddComponent<Light>();
    material_ = std::make_shared<Material>();
    material_->SetFloat("_Glossiness", 0.0f);
  }

  // Also runs after a skipped SetUp, and while the window and renderer still exist.
  void TearDown() override { Scene::current().Clear(); }

  MeshRenderer& AddQuad(const char* name, float x0, float x1) {
    GameObject& object = Scene::current().CreateGameObject(name);
    object.AddComponent<MeshFilter>().SetSharedMesh(MakeQuad(x0, -1.0f, x1, 1.0f));
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(material_);
    return renderer;
  }

  const PixelBuffer& Draw() {
    RenderWorld::Render(renderer_, kSize, kSize, &target_);
    target_.ReadPixels(pixels_);
    return pixels_;
  }

  std::shared_ptr<Material> material_;
};

TEST_F(GpuScene, InstanceColourChangesOnlyItsOwnRenderer) {
  AddQuad("Left", -1.5f, -0.1f);
  MeshRenderer& right = AddQuad("Right", 0.1f, 1.5f);
  // Asking for material() gives this renderer its own instance, so the shared material, and with
  // it the left quad, stays white.
  right.material()->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  const PixelBuffer& pixels = Draw();
  EXPECT_EQ(pixels.At(kSize / 2 - 10, kSize / 2), glm::u8vec4(255, 255, 255, 255));
  EXPECT_EQ(pixels.At(kSize / 2 + 10, kSize / 2), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(GpuScene, DisabledRendererAndInactiveObjectAreNotDrawn) {
  MeshRenderer& left = AddQuad("Left", -1.5f, -0.1f);
  MeshRenderer& right = AddQuad("Right", 0.1f, 1.5f);
  // Two separate switches are tested: one on the component, one on the whole object.
  left.SetEnabled(false);
  right.gameObject().SetActive(false);
  const PixelBuffer& pixels = Draw();
  EXPECT_EQ(pixels.At(kSize / 2 - 10, kSize / 2), glm::u8vec4(0, 0, 0, 255));
  EXPECT_EQ(pixels.At(kSize / 2 + 10, kSize / 2), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(GpuScene, TheLightShinesAlongItsObjectsForwardAxis) {
  AddQuad("Quad", -1.5f, 1.5f);
  const auto brightness = [&] { return Draw().At(kSize / 2, kSize / 2).x; };
  EXPECT_EQ(brightness(), 255);
  // Turned to shine along +x, it only grazes the quad.
  Light* light = Scene::current().GetRoot(1).GetComponent<Light>();
  light->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  // The light now travels along (1, 0, 0), at right angles to the normal (0, 0, −1). The cosine is
  // 0, and there is no ambient light to add to it.
  EXPECT_LT(brightness(), 5);
}

}  // namespace
}  // namespace engine::test
