/*
 * Feeds scripted touches, mouse events and keys through Input and checks what a frame sees, then
 * tests the selection and pointer state of EventSystem directly. The InputFrames fixture installs
 * a ScriptedInput as the source; tests queue events by frame number, step the driver and read
 * Input afterwards. Run condenses each frame into one button letter and one phase letter, so a
 * whole gesture compares as two strings.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ScriptedInput.h"

namespace engine::testing {
namespace {

// One letter per frame for button 0: d = down, h = held, u = up, '.' = none (down and up in one
// frame read "x").
char ButtonState() {
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  if (down && up) {
    return 'x';
  }
  // Down and up are tested before held, so the frame of a press reads 'd' even if the button also
  // counts as held.
  return down ? 'd' : up ? 'u' : Input::GetMouseButton(0) ? 'h' : '.';
}

char PhaseLetter() {
  if (Input::touchCount() == 0) {
    return '.';
  }
  // The phase's numeric value picks the letter, so this string must keep the order of the
  // enumerators.
  return "BMSEC"[static_cast<int>(Input::GetTouch(0).phase)];
}

class InputFrames : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Installed after the base SetUp. Tests add events to script later, and the frames still see
    // them because Input is given its address.
    Input::SetSource(&script);
  }

  // Steps the frames and returns the button and touch-phase letters seen in each.
  std::pair<std::string, std::string> Run(int frames) {
    std::string buttons, phases;
    for (int i = 0; i < frames; ++i) {
      driver.Step(1);
      buttons += ButtonState();
      phases += PhaseLetter();
    }
    return {buttons, phases};
  }

  ScriptedInput script;
};

TEST_F(InputFrames, ATouchDrivesMouseButtonZeroFrameByFrame) {
  // Frame 3 has no event and reads S; frame 6 changes the position as well but reads E, since
  // release wins over movement.
  script.Press(2, {10, 20}).Move(4, {15, 20}).Release(6, {15, 25});
  const auto [buttons, phases] = Run(7);
  EXPECT_EQ(buttons, ".dhhhu.");
  EXPECT_EQ(phases, ".BSMSE.");
}

TEST_F(InputFrames, TheMousePositionFollowsTheFingerThatWentDownFirst) {
  // The last argument is the finger's id. Finger 3 goes down first and drives the mouse until its
  // release in frame 4; finger 7 does not take over.
  script.Press(1, {10, 20}, 3).Press(2, {100, 200}, 7).Move(3, {12, 22}, 3).Release(4, {12, 22}, 3);
  driver.Step(3);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(12, 22, 0));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(2, 2));
  driver.Step(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  driver.Step(1);
  // The second finger is still down but never became the mouse.
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputFrames, WithoutTouchesTheMouseIsTouchZero) {
  script.MouseDown(1, {5, 5}).MouseMove(2, {9, 5}).MouseUp(4, {9, 5});
  const auto [buttons, phases] = Run(5);
  EXPECT_EQ(buttons, "dhhu.");
  EXPECT_EQ(phases, "BMSE.");
}

TEST_F(InputFrames, PressAndReleaseInOneFrameAreBothSeen) {
  script.Press(1, {1, 1}).Release(1, {1, 1});
  const auto [buttons, phases] = Run(2);
  // A touch has just one phase, so a press and release in the same frame show only E, while the
  // button reports both edges.
  EXPECT_EQ(buttons, "x.");
  EXPECT_EQ(phases, "E.");
}

TEST_F(InputFrames, KeysAndScreenSizeComeFromTheSource) {
  script.KeyDown(1, Key::Escape).KeyUp(3, Key::Escape).ScreenSize(1, 720, 1280);
  driver.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_EQ(Input::screenWidth(), 720);
  driver.Step(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  // In the frame of the release GetKeyUp is true and GetKey is already false.
  driver.Step(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
}

// Reads input in Update and in FixedUpdate, as game code might.
class Reader : public Cloneable<Reader, Behaviour> {
 public:
  int downsInUpdate = 0;
  Reader() { AddFrameCalls(FrameCalls::Update); }

 protected:
  void Update() override { downsInUpdate += Input::GetMouseButtonDown(0) ? 1 : 0; }
};

TEST_F(InputFrames, StateIsFixedForTheWholeFrame) {
  Reader& reader = Scene::current().CreateGameObject("r").AddComponent<Reader>();
  script.Tap(2, {3, 3});
  // Four frames cover the tap and what follows it; the press must count in one Update only, not in
  // each frame.
  driver.Step(4);
  EXPECT_EQ(reader.downsInUpdate, 1);
}

TEST(EventSystem, SelectionStaysUntilTheNextPressElsewhere) {
  // EventSystem and the loop hold static state and this test has no fixture, so it resets before
  // and after itself.
  Loop::Reset();
  GameObject& button = Scene::current().CreateGameObject("button");
  GameObject& image = Scene::current().CreateGameObject("image");
  EventSystem::PointerDown(&button, true);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button);
  EventSystem::PointerDown(&button, true);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button);
  // The flag says whether the pressed object can be selected. A press on one that cannot, or on
  // nothing, clears the selection.
  EventSystem::PointerDown(&image, false);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  EventSystem::PointerDown(&button, true);
  EventSystem::PointerDown(nullptr, false);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);

  EventSystem::SetSelectedGameObject(&button);
  Destroy(button);
  // A frame is stepped after Destroy before the selection is read; it must then be null rather
  // than point to the destroyed button.
  HeadlessDriver().Step(1);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);

  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  // The state is kept by pointer id: setting -1 answers the call without an argument and leaves
  // pointer 0 unaffected.
  EventSystem::SetPointerOverUI(-1, true);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
  Loop::Reset();
}

}  // namespace
}  // namespace engine::testing
