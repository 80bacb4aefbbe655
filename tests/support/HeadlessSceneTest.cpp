/*
 * Runs the game's scene without drawing: a test calls Assemble after preparing saved data, then
 * taps elements and steps frames. Every form of Tap ends in the one taking a point.
 */
#include "support/HeadlessSceneTest.h"

#include "content/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/Data.h"
#include "game/Game.h"
#include "support/UiScreenPoint.h"

void HeadlessSceneTest::SetUp() {
  engine::Loop::Reset();
  Data::Clear();
}

void HeadlessSceneTest::TearDown() {
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
}

void HeadlessSceneTest::Assemble() {
  script.ScreenSize(1, 540, 960);
  engine::Input::SetSource(&script);
  content = ContentLoader::Load(AssetsFolder());
  scene = SceneAssembler::Build(content);
}

void HeadlessSceneTest::Tap(glm::vec2 point) {
  // With the frame count at 10, the finger goes down in frame 11 and up in 12, and the three steps
  // end after 13.
  script.Tap(engine::Time::frameCount() + 1, point);
  driver.Step(3);
}

void HeadlessSceneTest::Tap(const engine::Component& element) {
  Tap(UiScreenCenter(element));
}

void HeadlessSceneTest::Tap(const engine::GameObject& element) {
  Tap(*element.GetComponent<engine::RectTransform>());
}

engine::GameObject& HeadlessSceneTest::Element(std::string_view name) const {
  engine::GameObject& root = scene.game.Get()->gameObject();
  for (engine::RectTransform* rect : root.GetComponentsInChildren<engine::RectTransform>(true)) {
    if (rect->gameObject().name() == name) {
      return rect->gameObject();
    }
  }
  ADD_FAILURE() << "no element " << name;
  // A reference must be returned even after the failure is recorded, so the root stands in and the
  // test goes on.
  return root;
}

// Takes the first match, and unlike Element records no failure when there is none.
engine::Button* HeadlessSceneTest::ButtonNamed(std::string_view name) {
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
    if (button->gameObject().name() == name) {
      return button;
    }
  }
  return nullptr;
}
