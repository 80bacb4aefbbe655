/*
 * Checks a camera rig that glides to the position, angles and field of view of a chosen framing.
 * SetMode starts all three moves, while UpdateZoom re-aims only the field of view, to which the
 * zoom step stored in Data adds an offset. Time advances only through the headless driver, so a
 * test can look at the camera halfway and again at the end.
 */
#include "game/Viewer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/Data.h"

namespace {

// A rig whose four framings differ in every value, with a 1 s switch, stepped at 0.1 s.
class ViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    auto& object = engine::Scene::current().CreateGameObject("Camera");
    camera = &object.AddComponent<engine::Camera>();
    viewer = &object.AddComponent<Viewer>();
    viewer->target = camera;
    // The three lists run in parallel and are indexed by mode: Set takes entry 0, Pencil entry 1
    // and Cut entry 2.
    viewer->positions = {glm::vec3(0, 40, -90), glm::vec3(0, 66, -34), glm::vec3(0, 30, -19),
                         glm::vec3(0, 84, -30)};
    viewer->angles = {glm::vec3(0, 350, 0), glm::vec3(8, 0, 0), glm::vec3(2, 10, 0),
                      glm::vec3(0, 0, 0)};
    viewer->fieldOfViews = {45.0f, 40.0f, 50.0f, 55.0f};
  }
  void TearDown() override { engine::Loop::Reset(); }

  engine::HeadlessDriver driver{0.1};
  engine::Camera* camera = nullptr;
  Viewer* viewer = nullptr;
};

}  // namespace

TEST_F(ViewerTest, ZoomWidensBelowTheDefaultStepAndNarrowsAboveIt) {
  // Each step is worth 10°, counted from step 2: step 0 gives (2 - 0) × 10 = 20 and step 4 gives
  // -20.
  const std::pair<int, float> cases[] = {{0, 20.0f}, {1, 10.0f}, {2, 0.0f}, {4, -20.0f}};
  for (const auto& [step, zoom] : cases) {
    Data::SetZoom(step);
    EXPECT_FLOAT_EQ(Viewer::Zoom(), zoom) << "step " << step;
  }
}

TEST_F(ViewerTest, AFramingIsReachedInSwitchTimeWithTheZoomOnItsFieldOfView) {
  Data::SetZoom(3);
  viewer->SetMode(ViewerMode::Pencil);
  EXPECT_EQ(viewer->mode, ViewerMode::Pencil);
  driver.StepSeconds(1.0);
  const glm::vec3 position = camera->transform().position();
  EXPECT_NEAR(position.y, 66.0f, 1e-3f);
  EXPECT_NEAR(position.z, -34.0f, 1e-3f);
  EXPECT_NEAR(camera->transform().eulerAngles().x, 8.0f, 1e-3f);
  // The framing's own 40° less 10° for zoom step 3.
  EXPECT_NEAR(camera->fieldOfView, 30.0f, 1e-3f);
}

TEST_F(ViewerTest, TheCameraTurnsTheShortestWay) {
  viewer->SetMode(ViewerMode::Set);  // from 0° to 350°: 10° back, not 350° on
  driver.StepSeconds(0.5);
  const float y = camera->transform().eulerAngles().y;
  // The long way round would pass through angles far below 340° on its way.
  EXPECT_TRUE(y > 340.0f && y < 360.0f) << y;
  driver.StepSeconds(0.5);
  viewer->SetMode(ViewerMode::Cut);  // from 350° to 10° through 0°
  driver.StepSeconds(0.5);
  const float through = camera->transform().eulerAngles().y;
  // The short turn crosses 0°, so the angle may be on either side of it at this moment.
  EXPECT_TRUE(through < 10.0f || through > 350.0f) << through;
}

TEST_F(ViewerTest, AZoomChangeDuringAFramingChangeReAimsOnlyTheFieldOfView) {
  viewer->SetMode(ViewerMode::Cut);
  driver.StepSeconds(0.5);
  Data::SetZoom(0);
  // The new aim is 50° + 20° = 70°. It starts half a second into the framing change and so ends
  // half a second after it.
  viewer->UpdateZoom();
  driver.StepSeconds(0.5);
  // The move and the turn end on their own schedule, one second after SetMode.
  EXPECT_NEAR(camera->transform().position().z, -19.0f, 1e-3f);
  EXPECT_NEAR(camera->transform().eulerAngles().x, 2.0f, 1e-3f);
  EXPECT_LT(camera->fieldOfView, 70.0f) << "the new aim takes its own second";
  driver.StepSeconds(0.5);
  EXPECT_NEAR(camera->fieldOfView, 70.0f, 1e-3f);
}
