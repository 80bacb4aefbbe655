#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/FxWorld.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/UiSystem.h"
#include "support/GpuCanvasTest.h"

namespace engine::test {
namespace {

// A 64-pixel canvas (canvas units are pixels) over a scene whose camera looks at the world
// origin, where the model's own transform also puts it; only the view may show it.
class GpuModelView : public GpuCanvasTest {
 protected:
  void SetUp() override {
    GpuCanvasTest::SetUp();
    if (IsSkipped())
      return;
    GameObject& eye = Scene::current().CreateGameObject("Camera");
    eye.transform().SetPosition({0.0f, 0.0f, -5.0f});
    eye.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  }

  MeshRenderer& AddQuad(GameObject& parent, float half, float z, glm::vec4 color) {
    GameObject& object = Scene::current().CreateGameObject("Quad");
    object.transform().SetParent(&parent.transform(), false);
    object.AddComponent<MeshFilter>().SetSharedMesh(MakeQuad(-half, -half, half, half, z));
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(material);
    return renderer;
  }

  const PixelBuffer& Frame() {
    // As the runtime draws a frame: the UI, then the particles, then the world.
    RenderWorld::Render(renderer_, kSize, kSize, &target_, [](Renderer& renderer) {
      UiSystem::Draw(renderer);
      FxWorld::Submit(renderer);
    });
    target_.ReadPixels(pixels_);
    return pixels_;
  }
};

bool Reddest(glm::u8vec4 p) {
  return p.x > 2 * p.y && p.x > 2 * p.z;
}
bool Greenest(glm::u8vec4 p) {
  return p.y > 2 * p.x && p.y > 2 * p.z;
}
bool Bluest(glm::u8vec4 p) {
  return p.z > 2 * p.x && p.z > 2 * p.y;
}

// The view covers the top-right quarter, pixels 32..64 on both axes, and frames two units within
// it: a quad of half-size 1 covers its middle half, 40..56. A smaller red quad stands in front of
// a green one that is submitted after it, and a red image drawn after the view covers part of it.
TEST_F(GpuModelView, DrawsItsModelInItsRectangleInUiOrderAndNotInTheWorld) {
  AddImage({0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
  GameObject& holder = AddElement("View", {0.5f, 0.5f}, {1.0f, 1.0f});
  holder.AddComponent<ModelView>().extent = 2.0f;
  MeshRenderer& front = AddQuad(holder, 0.3f, -0.5f, {1.0f, 0.0f, 0.0f, 1.0f});
  AddQuad(holder, 1.0f, 0.5f, {0.0f, 1.0f, 0.0f, 1.0f});
  AddImage({0.55f, 0.55f}, {0.65f, 0.65f}, {1.0f, 0.0f, 0.0f, 1.0f});

  const PixelBuffer& pixels = Frame();
  EXPECT_TRUE(Reddest(pixels.At(48, 48))) << "the nearer quad hides the farther one";
  EXPECT_TRUE(Greenest(pixels.At(53, 53)));
  EXPECT_TRUE(Bluest(pixels.At(34, 62))) << "the UI under the view shows around the model";
  EXPECT_TRUE(Reddest(pixels.At(38, 38))) << "the image after the view is drawn over it";
  EXPECT_EQ(pixels.At(26, 26), glm::u8vec4(0, 0, 0, 255)) << "the world's pass drew the model";
  EXPECT_FALSE(front.TakeViewClaim()) << "the world's pass ends the claim";

  // Moved out from under the element, the model is the world's again.
  front.transform().SetParent(nullptr, false);
  Frame();
  EXPECT_TRUE(Reddest(pixels_.At(30, 30)));
}

// A model larger than its rectangle is cut at the rectangle's edges; the rest of the UI and the
// world are untouched.
TEST_F(GpuModelView, ClipsItsModelToItsRectangle) {
  GameObject& holder = AddElement("View", {0.25f, 0.25f}, {0.5f, 0.5f});
  holder.AddComponent<ModelView>().extent = 0.5f;
  AddQuad(holder, 1.0f, 0.0f, {0.0f, 1.0f, 0.0f, 1.0f});
  const PixelBuffer& pixels = Frame();
  EXPECT_TRUE(Greenest(pixels.At(17, 17)));
  EXPECT_TRUE(Greenest(pixels.At(30, 30)));
  EXPECT_EQ(pixels.At(14, 24), glm::u8vec4(0, 0, 0, 255));
  EXPECT_EQ(pixels.At(34, 24), glm::u8vec4(0, 0, 0, 255));
}

// A particle under the view is drawn in it, where the model's place is, and not in the world.
TEST_F(GpuModelView, DrawsTheParticlesUnderItInItsRectangle) {
  GameObject& holder = AddElement("View", {0.5f, 0.5f}, {1.0f, 1.0f});
  holder.AddComponent<ModelView>().extent = 2.0f;
  GameObject& sparks = Scene::current().CreateGameObject("Sparks");
  sparks.transform().SetParent(&holder.transform(), false);
  ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
  system.main.playOnAwake = false;
  system.main.startSpeed = 0.0f;
  system.main.startSize = 1.0f;
  system.main.startColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
  system.shape.type = ParticleShapeType::None;
  sparks.AddComponent<ParticleSystemRenderer>().SetSharedMaterial(
      std::make_shared<Material>("Particles"));
  system.Emit(1);
  const PixelBuffer& pixels = Frame();
  EXPECT_GT(pixels.At(48, 48).x, 100);
  EXPECT_EQ(pixels.At(40, 40), glm::u8vec4(0, 0, 0, 255))
      << "half a unit wide, a quarter of the view";
  EXPECT_EQ(pixels.At(30, 30), glm::u8vec4(0, 0, 0, 255)) << "the world's pass drew the particle";
}

// Turned by its angles, the camera sees the model from that side: a flat quad seen edge-on from
// its right shows nothing, while its front, a quarter turn short of that, fills the view.
TEST_F(GpuModelView, AnglesTurnTheCameraAboutTheModel) {
  GameObject& holder = AddElement("View", {0.25f, 0.25f}, {0.75f, 0.75f});
  ModelView& view = holder.AddComponent<ModelView>();
  view.extent = 2.0f;
  AddQuad(holder, 1.0f, 0.0f, {0.0f, 1.0f, 0.0f, 1.0f});
  view.angles = {0.0f, 60.0f, 0.0f};
  EXPECT_TRUE(Greenest(Frame().At(32, 32)));
  view.angles = {0.0f, 90.0f, 0.0f};
  EXPECT_EQ(Frame().At(32, 32), glm::u8vec4(0, 0, 0, 255));
}

}  // namespace
}  // namespace engine::test
