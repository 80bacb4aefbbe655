/*
 * Drives buttons, toggles and sliders with scripted pointer input, and a layout group with plain
 * frames. The fixtures build their controls in SetUp, with listeners that record clicks or values
 * so that notifications can be checked apart from state. A pointer test first queues presses,
 * moves and releases by frame number, then RunTo advances to a frame and the state at that moment
 * is checked. Positions are in canvas units and go through Screen before they reach the script.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {
namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject& object = AddElement("Button", kCenter, {200.0f, 100.0f});
    object.AddComponent<Image>();
    button = &object.AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  void TearDown() override {
    // Reduced motion is static and would leak into later tests. Resetting it here works even when
    // an assertion has ended the test early.
    UiSystem::SetReducedMotion(false);
    UiTest::TearDown();
  }

  // The button covers x 200 to 400 and y 350 to 450 around this point; kEmpty lies well clear of
  // it.
  static constexpr glm::vec2 kCenter{300.0f, 400.0f};
  static constexpr glm::vec2 kEmpty{900.0f, 1500.0f};
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, PressIsConsumedAndReleaseOverItClicks) {
  // The release is 50 to the right of the press, still within the half width of 100: a click needs
  // the same button, not the same point.
  script.Press(2, Screen(kCenter)).Release(3, Screen(kCenter + glm::vec2(50.0f, 0.0f)));
  RunTo(2);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_TRUE(button->IsPressed());
  // The click belongs to the release, so the press alone must not count.
  EXPECT_EQ(clicks, 0);
  RunTo(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, ReleaseElsewhereDoesNotClick) {
  script.Press(2, Screen(kCenter))
      .Drag(3, 4, Screen(kCenter), Screen(kEmpty))
      .Release(5, Screen(kEmpty));
  RunTo(5);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(ButtonTest, PressThatStartsElsewhereDoesNotClickOnRelease) {
  // The pointer is over the button when released, but the click goes by where the press began.
  script.Press(2, Screen(kEmpty))
      .Drag(3, 4, Screen(kEmpty), Screen(kCenter))
      .Release(5, Screen(kCenter));
  RunTo(5);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NonInteractableButtonGetsNothingButStillCoversTheGame) {
  button->interactable = false;
  script.Tap(2, Screen(kCenter));
  RunTo(3);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  // A disabled button still blocks the pointer, so a tap on it does not fall through to the game
  // behind.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(ButtonTest, InactiveButtonIsNotHit) {
  button->gameObject().SetActive(false);
  script.Tap(2, Screen(kCenter));
  RunTo(3);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(ButtonTest, PressedButtonStaysSelectedUntilAPressElsewhere) {
  script.Tap(2, Screen(kCenter)).Tap(10, Screen(kEmpty));
  // Stops between the two taps: the selection must outlast the release.
  RunTo(8);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button->gameObject());
  RunTo(10);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, PressOnAChildTextReachesTheButton) {
  // The label covers the button exactly, so the pointer meets the text first and the press has to
  // pass up to the parent. The button, not the label, becomes the selection.
  GameObject& label = AddElement("Label", {100.0f, 50.0f}, {200.0f, 100.0f}, &button->transform());
  label.AddComponent<Text>().text = "Play";
  script.Tap(2, Screen(kCenter));
  RunTo(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button->gameObject());
}

TEST_F(ButtonTest, FrontMostElementWins) {
  // Drawn later, so on top: it takes the press although it has no control of its own.
  AddElement("Cover", kCenter, {50.0f, 50.0f}).AddComponent<Image>();
  // The cover reaches 25 to either side of the centre, so the first tap lands on it. The second,
  // 80 to the right, misses it but is still on the button.
  script.Tap(2, Screen(kCenter)).Tap(4, Screen(kCenter + glm::vec2(80.0f, 0.0f)));
  RunTo(3);
  EXPECT_EQ(clicks, 0);
  RunTo(5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressTintsTheTargetGraphicWithoutChangingItsColour) {
  auto* image = button->GetComponent<Image>();
  image->color = {1.0f, 0.0f, 0.0f, 1.0f};
  script.Press(2, Screen(kCenter)).Release(3, Screen(kCenter));
  RunTo(2);
  // The tint is multiplied in when drawing; the colour field keeps what was assigned, so releasing
  // needs nothing restored.
  EXPECT_EQ(image->drawColor(), image->color * button->pressedColor);
  RunTo(3);
  EXPECT_EQ(image->drawColor(), image->color);
  EXPECT_EQ(image->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

// Half the width the face is drawn at now, in canvas units (the frame's half width is 100).
float DrawnHalfWidth(const Graphic& graphic) {
  const Rect& rect = graphic.frame().rect;
  // drawToCanvas includes the press scale, unlike the frame's own toCanvas, so the two corners
  // show the size as drawn.
  const glm::vec4 low = graphic.drawToCanvas() * glm::vec4(rect.min, 0.0f, 1.0f);
  const glm::vec4 high = graphic.drawToCanvas() * glm::vec4(rect.max, 0.0f, 1.0f);
  return 0.5f * (high.x - low.x);
}

constexpr int kHeldFrames = 10;  // 1/6 s: the press has shrunk the button all the way

// The press shrinks the drawing only: the rectangle that takes the pointer stays the button's
// whole rectangle, so presses and releases near its edge, outside the shrunk face, still count.
TEST_F(ButtonTest, PressShrinksTheVisualsButNotTheTouchArea) {
  struct Case {
    const char* name;
    // 98 and 48 lie just inside the half sizes of 100 and 50; 103 lies just outside.
    glm::vec2 press;  // from the centre, canvas units; the button is 200 x 100
    glm::vec2 release;
    int clicks;
  };
  const Case cases[] = {
      {"right edge", {98.0f, 0.0f}, {98.0f, 0.0f}, 1},
      {"top-left corner", {-98.0f, 48.0f}, {-98.0f, 48.0f}, 1},
      {"bottom edge", {0.0f, -48.0f}, {0.0f, -48.0f}, 1},
      {"middle, released at the left edge", {0.0f, 0.0f}, {-98.0f, 0.0f}, 1},
      {"edge, released just outside", {98.0f, 0.0f}, {103.0f, 0.0f}, 0},
  };
  GameObject& label = AddElement("Label", {100.0f, 50.0f}, {200.0f, 100.0f}, &button->transform());
  auto& text = label.AddComponent<Text>();
  // Otherwise the label, drawn over the button, would be what the raycast below finds instead of
  // the face.
  text.raycastTarget = false;
  auto* face = button->GetComponent<Image>();
  int frame = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // The cases share one button and one script, so their frames must keep rising. The first
    // presses at 2 and releases at 12.
    const int released = frame + kHeldFrames;
    script.Press(frame, Screen(kCenter + c.press))
        .Drag(frame + 1, released - 1, Screen(kCenter + c.press), Screen(kCenter + c.release))
        .Release(released, Screen(kCenter + c.release));
    // The last frame before the release, when the press has been held long enough for the
    // shrinking to finish.
    RunTo(released - 1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FLOAT_EQ(button->pressScale(), Button::kPressedScale);
    EXPECT_NEAR(DrawnHalfWidth(*face), 100.0f * Button::kPressedScale, 1e-3f);
    EXPECT_NEAR(DrawnHalfWidth(text), 100.0f * Button::kPressedScale, 1e-3f);
    // Layout size and raycast ignore the press scale; if they followed it, a press near the edge
    // would slip off the button as it shrinks.
    EXPECT_EQ(face->frame().rect.size(), glm::vec2(200.0f, 100.0f));
    EXPECT_EQ(UiSystem::Raycast(Screen(kCenter + c.press)), face);
    RunTo(released);
    EXPECT_EQ(clicks, c.clicks);
    // Springs back to its whole size once released.
    frame = released + 1 + static_cast<int>(Selectable::kReleaseSeconds * 60.0f) + 1;
    RunTo(frame - 1);
    EXPECT_FLOAT_EQ(button->pressScale(), 1.0f);
    // Exact equality: at rest the drawing uses the frame's matrix unchanged, with no leftover
    // scale.
    EXPECT_EQ(face->drawToCanvas(), face->frame().toCanvas);
  }
}

TEST_F(ButtonTest, DisabledButtonShowsNoPress) {
  button->interactable = false;
  auto* face = button->GetComponent<Image>();
  script.Press(2, Screen(kCenter)).Release(2 + kHeldFrames, Screen(kCenter));
  // Checked after a hold long enough to shrink an enabled button fully, so a slow start cannot
  // hide a press effect.
  RunTo(1 + kHeldFrames);
  EXPECT_FLOAT_EQ(button->pressScale(), 1.0f);
  EXPECT_EQ(face->drawToCanvas(), face->frame().toCanvas);
  EXPECT_EQ(face->stateTint(), button->disabledColor);
}

TEST_F(ButtonTest, ReducedMotionShowsThePressByTintAlone) {
  UiSystem::SetReducedMotion(true);
  auto* face = button->GetComponent<Image>();
  script.Press(2, Screen(kCenter)).Release(2 + kHeldFrames, Screen(kCenter));
  RunTo(1 + kHeldFrames);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_FLOAT_EQ(button->pressScale(), 1.0f);
  EXPECT_EQ(face->drawToCanvas(), face->frame().toCanvas);
  // The tint is then the one sign of the press, so it must still appear, and the release must
  // still click.
  EXPECT_EQ(face->stateTint(), button->pressedColor);
  RunTo(2 + kHeldFrames);
  EXPECT_EQ(clicks, 1);
}

// The toggle starts switched on, which is why the first tap in a test turns it off. Its check mark
// is a child image that is shown or hidden through its alpha.
class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject& object = AddElement("Toggle", kCenter, {100.0f, 100.0f});
    object.AddComponent<Image>();
    toggle = &object.AddComponent<Toggle>();
    check = &AddElement("Check", {50.0f, 50.0f}, {80.0f, 80.0f}, &object.transform())
                 .AddComponent<Image>();
    // Leaves the toggle's own image as the target of the pointer.
    check->raycastTarget = false;
    toggle->graphic = check;
    toggle->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
  }

  static constexpr glm::vec2 kCenter{500.0f, 500.0f};
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  std::vector<bool> changes;
};

TEST_F(ToggleTest, ClickFlipsAndNotifies) {
  script.Tap(2, Screen(kCenter)).Tap(4, Screen(kCenter));
  // After the first tap. The mark's object stays, and only the drawn alpha drops to zero.
  RunTo(3);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(check->drawColor().w, 0.0f);
  RunTo(5);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SettingWithoutNotifyOnlyChangesTheState) {
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(check->drawColor().w, 0.0f);
  // The call that does notify stays silent too when the value is the one already set, so a
  // listener that sets the value again does not loop.
  toggle->SetIsOn(false);  // unchanged: no notification either
  EXPECT_TRUE(changes.empty());
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
}

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Spans x 40 to 1040, so a tenth of the range is 100 units of travel.
    GameObject& object = AddElement("Slider", {540.0f, 300.0f}, {1000.0f, 40.0f});
    object.AddComponent<Image>();
    slider = &object.AddComponent<Slider>();
    // The fill starts without a size of its own; the slider sets its extent through anchorMax.x,
    // from 0 to 1 of the slider's width.
    fill = AddElement("Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, &object.transform())
               .GetComponent<RectTransform>();
    fill->gameObject().AddComponent<Image>();
    slider->fillRect = fill;
    slider->minValue = 0.0f;
    slider->maxValue = 10.0f;
    // Set before any input, so the values recorded below are whole numbers between 0 and 10.
    slider->wholeNumbers = true;
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }

  // The screen point at fraction t along the slider.
  static glm::vec2 At(float t) { return Screen({40.0f + 1000.0f * t, 300.0f}); }

  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, DragRoundsToWholeNumbersAndNotifiesOnlyOnChange) {
  // 2.5 rounds to 2 (halves to even), 3.5 to 4, 3.6 stays 4.
  script.Press(2, At(0.25f)).Move(3, At(0.35f)).Move(4, At(0.36f)).Release(5, At(0.36f));
  RunTo(5);
  // The move to 3.6 still rounds to 4 and must not be reported a second time.
  EXPECT_EQ(values, (std::vector<float>{2.0f, 4.0f}));
  EXPECT_EQ(slider->value(), 4.0f);
  // The fill follows the rounded value, 4 of 10, and not the pointer at 0.36.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.4f);
}

TEST_F(SliderTest, DragPastTheEndsClamps) {
  // The pointer leaves the slider at both ends, yet the drag goes on and sticks to the nearest
  // limit.
  script.Press(2, At(0.5f)).Move(3, At(1.4f)).Move(4, At(-0.3f)).Release(5, At(-0.3f));
  RunTo(5);
  EXPECT_EQ(values, (std::vector<float>{5.0f, 10.0f, 0.0f}));
}

TEST_F(SliderTest, SetValueWithoutNotifyMovesTheFillSilently) {
  slider->SetValueWithoutNotify(7.4f);
  // Rounding applies to values set from code as well: 7.4 becomes 7, and the fill goes to 7 / 10.
  EXPECT_EQ(slider->value(), 7.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.7f);
  EXPECT_TRUE(values.empty());
  slider->SetValue(42.0f);
  // The listener gets the clamped value and not the 42 passed in.
  EXPECT_EQ(values, (std::vector<float>{10.0f}));
}

TEST_F(SliderTest, ValueFollowsALaterRangeChange) {
  slider->SetValueWithoutNotify(8.0f);
  // A plain field write with no setter call after it, so the new limit has to show when the value
  // is read: 8 comes back as 5.
  slider->maxValue = 5.0f;
  EXPECT_EQ(slider->value(), 5.0f);
}

// Three cells of 100 x 50 in a row of 400 x 100. The cells share one starting position, so any
// spread between them comes from the group.
class LayoutGroupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject& row = AddElement("Row", {540.0f, 960.0f}, {400.0f, 100.0f});
    group = &row.AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10.0f;
    group->padding.left = 5.0f;
    group->childAlignment = TextAnchor::MiddleLeft;
    for (int i = 0; i < 3; ++i) {
      children.push_back(AddElement("Cell", {0.0f, 0.0f}, {100.0f, 50.0f}, &row.transform())
                             .GetComponent<RectTransform>());
    }
  }

  // The child's lower-left corner on the canvas.
  static glm::vec2 CanvasMin(const RectTransform& rect) {
    const UiFrame frame = rect.frame();
    // Taken through the frame's matrix because the rectangle is in the element's own space.
    const glm::vec4 corner = frame.toCanvas * glm::vec4(frame.rect.min, 0.0f, 1.0f);
    return {corner.x, corner.y};
  }

  HorizontalLayoutGroup* group = nullptr;
  std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, LinesChildrenUpInsideThePadding) {
  children[1]->gameObject().SetActive(false);
  // The group places its children while a frame runs, so positions are read after one.
  RunTo(1);
  // The row spans x 340 … 740 and y 910 … 1010; the hidden child takes no room.
  EXPECT_EQ(CanvasMin(*children[0]), glm::vec2(345.0f, 935.0f));
  // 345 + 100 for the first cell + 10 spacing = 455, the place the hidden second cell would have
  // taken. The y of 935 is 910 plus half of the 50 left over in height.
  EXPECT_EQ(CanvasMin(*children[2]), glm::vec2(455.0f, 935.0f));
}

TEST_F(LayoutGroupTest, DisabledGroupLeavesChildrenWhereTheyWere) {
  RunTo(1);
  // Saved after the group has run once, so it is the arranged place and not the starting one.
  const glm::vec2 before = CanvasMin(*children[2]);
  group->SetEnabled(false);
  // Either change would move the last cell if the group still ran: with spacing 50 and the first
  // cell hidden it would go from 565 to 495.
  group->spacing = 50.0f;
  children[0]->gameObject().SetActive(false);
  RunTo(3);
  EXPECT_EQ(CanvasMin(*children[2]), before);
}

}  // namespace
}  // namespace engine::testing
