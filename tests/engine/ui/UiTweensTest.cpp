/*
 * Runs tweens on UI components, a camera and a material through simulated frames and checks the
 * values they leave. A test builds its elements on the fixture's canvas, starts the tweens, then
 * advances time with driver.StepSeconds; nothing moves between those calls. Mid-tween values get a
 * tolerance because frames need not land on the exact instant, while values past the end are
 * compared directly.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

using UiTweensTest = UiTest;

TEST_F(UiTweensTest, FadeChangesOnlyAlphaAndKeepsColourChangedMeanwhile) {
  auto& image = AddElement("Image", {100.0f, 100.0f}, {10.0f, 10.0f}).AddComponent<Image>();
  image.color = {1.0f, 0.5f, 0.25f, 1.0f};
  auto& text = AddElement("Text", {100.0f, 100.0f}, {10.0f, 10.0f}).AddComponent<Text>();
  const glm::vec4 textColour = text.color;
  Tweens::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::Fade(text, 0.0f, 1.0f).SetEase(Ease::Linear);

  driver.StepSeconds(0.5);
  EXPECT_NEAR(image.color.w, 0.5f, 0.05f);
  EXPECT_EQ(glm::vec3(image.color), glm::vec3(1.0f, 0.5f, 0.25f));
  EXPECT_EQ(glm::vec3(text.color), glm::vec3(textColour));

  // Written in mid-fade with the current alpha carried over. A tween that remembered the whole
  // starting colour would bring back the old red, green and blue on its next frame.
  image.color = {0.0f, 1.0f, 0.0f, image.color.w};
  // Time now totals 1.5 seconds, past the one-second fade, so both alphas must be exactly 0.
  driver.StepSeconds(1.0);
  EXPECT_EQ(image.color, glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_EQ(text.color.w, 0.0f);
}

TEST_F(UiTweensTest, FillAmountEndIsClampedWhenMade) {
  auto& image = AddElement("Bar", {100.0f, 100.0f}, {10.0f, 10.0f}).AddComponent<Image>();
  image.SetFillAmount(0.0f);
  // Unclamped, a linear tween to 2 would be at 1 halfway and OnComplete would find it at 2.
  Tweens::FillAmount(image, 2.0f, 1.0f).SetEase(Ease::Linear);
  driver.StepSeconds(0.5);
  EXPECT_NEAR(image.fillAmount(), 0.5f, 0.05f);
  driver.StepSeconds(1.0);
  EXPECT_EQ(image.fillAmount(), 1.0f);
}

TEST_F(UiTweensTest, SliderValueGoesThroughTheSlider) {
  auto& slider = AddElement("Slider", {100.0f, 100.0f}, {10.0f, 10.0f}).AddComponent<Slider>();
  slider.maxValue = 10.0f;
  slider.wholeNumbers = true;
  int changes = 0;
  slider.onValueChanged.AddListener([&](float) { ++changes; });
  Tweens::Value(slider, 3.0f, 0.5f);
  driver.StepSeconds(1.0);
  EXPECT_EQ(slider.value(), 3.0f);
  // Going from 0 to 3 in whole numbers passes 1, 2 and 3. Frames that round to the value already
  // held must not notify the listener.
  EXPECT_EQ(changes, 3);  // one per whole step passed
}

TEST_F(UiTweensTest, KillingByComponentStopsItsTweens) {
  auto& image = AddElement("Image", {100.0f, 100.0f}, {10.0f, 10.0f}).AddComponent<Image>();
  Tweens::Fade(image, 0.0f, 1.0f);
  driver.StepSeconds(0.2);
  // The ease is left at its default, so no particular alpha is expected here. It is only kept for
  // the exact comparison after the kill, when a surviving tween would have lowered it further.
  const float alpha = image.color.w;
  Tweens::Kill(image);
  driver.StepSeconds(0.5);
  EXPECT_EQ(image.color.w, alpha);
}

TEST_F(UiTweensTest, FieldOfViewAndMaterialColour) {
  auto& camera = Scene::current().CreateGameObject("Camera").AddComponent<Camera>();
  auto material = std::make_shared<Material>();
  material->SetColor({1.0f, 1.0f, 1.0f, 0.2f});
  Tweens::FieldOfView(camera, 40.0f, 0.5f);
  Tweens::Fade(material, 0.8f, 0.5f);
  driver.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);
  // Fading takes alpha from 0.2 up to 0.8 and must leave the three colour channels at 1.
  EXPECT_EQ(material->color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
}

}  // namespace
}  // namespace engine::testing
