/*
 * Turns the source's events into one frame's input, held in a single file-level state that the
 * getters only read. BeginFrame ages the previous frame's touches, clears the one-frame flags,
 * polls the source and applies its events in order to the device-side fields. It then derives what
 * callers see: fingers drive the mouse through SimulateMouse, or, with no fingers, the mouse
 * becomes a touch through SimulateTouch. Device-side and derived fields are kept apart so that
 * simulated input never feeds back into the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(Key::Count);

struct Buttons {
  std::array<bool, kButtons> held{};
  std::array<bool, kButtons> down{};
  std::array<bool, kButtons> up{};
};

struct State {
  // Touches as the device reports them; they persist from frame to frame.
  std::vector<Touch> fingers;
  // What game code sees this frame: the fingers, or the mouse as touch 0.
  std::vector<Touch> touches;
  glm::vec2 realMouse{0.0f};
  glm::vec2 previousRealMouse{0.0f};
  Buttons realButtons;
  glm::vec2 mouse{0.0f};
  Buttons buttons;
  // The finger that drives the simulated mouse, −1 when none does: the first to go down while
  // none did, until it lifts.
  int mouseFinger = -1;
  // Kept apart from the touch's phase, because a finger that lands and lifts within one frame
  // already reads Ended when the mouse is simulated.
  bool mouseFingerWentDown = false;
  std::array<bool, kKeys> keyHeld{};
  std::array<bool, kKeys> keyDown{};
  std::array<bool, kKeys> keyUp{};
  int screenWidth = 1080;
  int screenHeight = 1920;
  InputSource* source = nullptr;
  std::vector<InputEvent> events;
};

State state;

// The pointer is into the fingers vector, so it holds only until a finger is added or removed.
Touch* FindFinger(int id) {
  for (Touch& touch : state.fingers) {
    if (touch.fingerId == id) {
      return &touch;
    }
  }
  return nullptr;
}

bool ValidButton(int button) {
  return button >= 0 && button < kButtons;
}

void Apply(const InputEvent& event) {
  using Type = InputEvent::Type;
  switch (event.type) {
    case Type::TouchDown:
      if (state.mouseFinger < 0) {
        state.mouseFinger = event.id;
        state.mouseFingerWentDown = true;
      }
      // An id still in the list has its entry overwritten, which keeps ids unique for FindFinger.
      if (Touch* touch = FindFinger(event.id)) {
        *touch = Touch{event.id, event.position, {}, TouchPhase::Began};
      } else {
        state.fingers.push_back(Touch{event.id, event.position, {}, TouchPhase::Began});
      }
      break;
    case Type::TouchMove:
    case Type::TouchUp:
      if (Touch* touch = FindFinger(event.id)) {
        // Deltas add up over the frame's events: moves from x 10 to 13 to 18 give 3 + 5 = 8.
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        if (event.type == Type::TouchUp) {
          touch->phase = TouchPhase::Ended;
        } else if (touch->phase != TouchPhase::Began) {
          // A finger that lands and moves in the same frame stays Began, so its start is not lost.
          touch->phase = TouchPhase::Moved;
        }
      }
      break;
    case Type::TouchCancel:
      if (Touch* touch = FindFinger(event.id)) {
        touch->phase = TouchPhase::Canceled;
      }
      break;
    case Type::MouseMove:
      state.realMouse = event.position;
      break;
    case Type::MouseDown:
      state.realMouse = event.position;
      // A repeated down event for a held button is ignored, so the down flag is raised once per
      // press. Keys below follow the same rule.
      if (ValidButton(event.id) && !state.realButtons.held[event.id]) {
        state.realButtons.held[event.id] = true;
        state.realButtons.down[event.id] = true;
      }
      break;
    case Type::MouseUp:
      state.realMouse = event.position;
      if (ValidButton(event.id) && state.realButtons.held[event.id]) {
        state.realButtons.held[event.id] = false;
        // The down flag is left alone, so a click inside one frame reports both down and up with
        // held false.
        state.realButtons.up[event.id] = true;
      }
      break;
    case Type::KeyDown:
      if (event.key != Key::None && !state.keyHeld[static_cast<int>(event.key)]) {
        state.keyHeld[static_cast<int>(event.key)] = true;
        state.keyDown[static_cast<int>(event.key)] = true;
      }
      break;
    case Type::KeyUp:
      if (event.key != Key::None && state.keyHeld[static_cast<int>(event.key)]) {
        state.keyHeld[static_cast<int>(event.key)] = false;
        state.keyUp[static_cast<int>(event.key)] = true;
      }
      break;
    case Type::ScreenSize:
      state.screenWidth = event.width;
      state.screenHeight = event.height;
      break;
  }
}

void AgeFingers() {
  // Lifted and cancelled fingers stay listed through the frame that reports them and are dropped
  // at the start of the next.
  std::erase_if(state.fingers, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : state.fingers) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = glm::vec2(0.0f);
  }
}

void SimulateMouse() {
  state.buttons.down[0] = state.mouseFingerWentDown;
  const Touch* touch = state.mouseFinger >= 0 ? FindFinger(state.mouseFinger) : nullptr;
  // Reached when the driving finger has gone but others remain: they do not take over, and only a
  // new TouchDown picks a driver.
  if (touch == nullptr) {
    state.mouseFinger = -1;
    return;
  }
  state.mouse = touch->position;
  if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
    state.buttons.held[0] = false;
    state.buttons.up[0] = true;
    state.mouseFinger = -1;
  } else {
    state.buttons.held[0] = true;
  }
}

// Without fingers, mouse button 0 is finger 0.
void SimulateTouch() {
  const Buttons& b = state.realButtons;
  // All three flags are tested because a release frame, or a click inside one frame, has held
  // already false.
  if (!b.held[0] && !b.down[0] && !b.up[0]) {
    return;
  }
  Touch touch{0, state.realMouse, state.realMouse - state.previousRealMouse,
              TouchPhase::Stationary};
  if (b.down[0]) {
    touch.phase = TouchPhase::Began;
    // Travel before the press was hovering, not dragging, so a new touch starts with no movement.
    touch.deltaPosition = glm::vec2(0.0f);
  } else if (b.up[0]) {
    touch.phase = TouchPhase::Ended;
  } else if (touch.deltaPosition != glm::vec2(0.0f)) {
    touch.phase = TouchPhase::Moved;
  }
  state.touches.push_back(touch);
}

}  // namespace

int Input::touchCount() noexcept {
  return static_cast<int>(state.touches.size());
}
const Touch& Input::GetTouch(int index) {
  // A negative index converts to a huge unsigned value, so at() throws std::out_of_range for it as
  // for one past the end.
  return state.touches.at(static_cast<std::size_t>(index));
}
std::span<const Touch> Input::touches() noexcept {
  // The span views the vector that the next BeginFrame refills, so it must not be kept across
  // frames.
  return state.touches;
}

glm::vec3 Input::mousePosition() noexcept {
  return glm::vec3(state.mouse, 0.0f);
}

bool Input::GetMouseButtonDown(int button) noexcept {
  return ValidButton(button) && state.buttons.down[button];
}
bool Input::GetMouseButton(int button) noexcept {
  return ValidButton(button) && state.buttons.held[button];
}
bool Input::GetMouseButtonUp(int button) noexcept {
  return ValidButton(button) && state.buttons.up[button];
}

bool Input::GetKeyDown(Key key) noexcept {
  return state.keyDown[static_cast<int>(key)];
}
bool Input::GetKey(Key key) noexcept {
  return state.keyHeld[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) noexcept {
  return state.keyUp[static_cast<int>(key)];
}

int Input::screenWidth() noexcept {
  return state.screenWidth;
}
int Input::screenHeight() noexcept {
  return state.screenHeight;
}

InputSource* Input::SetSource(InputSource* source) noexcept {
  InputSource* previous = state.source;
  state.source = source;
  return previous;
}

void Input::BeginFrame(int frame) {
  // Must run before the events are applied, or it would erase the phases and deltas they set.
  AgeFingers();
  // Saved before polling, so that the simulated touch's delta covers just this frame's movement.
  state.previousRealMouse = state.realMouse;
  state.realButtons.down = {};
  state.realButtons.up = {};
  state.keyDown = {};
  state.keyUp = {};
  state.mouseFingerWentDown = false;
  state.events.clear();
  if (state.source != nullptr) {
    state.source->Poll(frame, state.events);
  }
  for (const InputEvent& event : state.events) {
    Apply(event);
  }

  // A copy, so the touch SimulateTouch adds never enters the fingers, where it would persist.
  state.touches.assign(state.fingers.begin(), state.fingers.end());
  state.buttons = state.realButtons;
  state.mouse = state.realMouse;
  // A finger that ended this frame is still in the list, so its release goes through
  // SimulateMouse. Only button 0 is overridden; buttons 1 and 2 keep their real state.
  if (!state.fingers.empty() || state.mouseFinger >= 0) {
    state.buttons.down[0] = false;
    state.buttons.up[0] = false;
    state.buttons.held[0] = false;
    SimulateMouse();
  } else {
    SimulateTouch();
  }
}

void Input::Reset() {
  state = State{};
}

}  // namespace engine
