// The engine in one screen: a lit turning block, a block that falls onto the ground, sparks, a
// button that drops the block again with a click, and a slider for the turning speed.
//
//   engine_sample                                  opens a window until it is closed
//   engine_sample --screenshot out.png --frames 60 draws 60 frames and saves the last
//   engine_sample --headless --frames 600          runs the same scene with no devices
//   engine_sample --offscreen ...                  draws into a hidden target instead
//   engine_sample --seed 7 ...                     replays the sparks of an earlier run

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synthesis.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr glm::vec3 kDropPoint{1.0f, 4.0f, 0.0f};
constexpr float kGround = -1.0f;

// A short wooden tick for the button, made from the engine's synthesis blocks.
std::shared_ptr<AudioClip> MakeClick() {
  constexpr int kRate = 44100;
  // The integer division gives 44100 / 25 = 1764 samples, a clip of 40 ms.
  std::vector<float> samples(kRate / 25);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The index becomes a float before the division; dividing as integers would give 0 for the
    // whole clip. Here t runs from 0 to just under 0.04 seconds.
    const float t = static_cast<float>(i) / kRate;
    samples[i] = std::sin(2.0f * std::numbers::pi_v<float> * 1500.0f * t) *
                 Synthesis::Strike(t, 0.001f, 0.008f);
  }
  Synthesis::FinishOneShot(samples, 0.5f, kRate / 500);
  return AudioClip::Create("click", samples, kRate);
}

// Turns its object about the y axis. The speed is read again on each update, so the slider can
// change it by writing the public field.
class Spinner : public Cloneable<Spinner, Behaviour> {
 public:
  Spinner() { AddFrameCalls(FrameCalls::Update); }
  float degreesPerSecond = 45.0f;

 protected:
  // Scaling by the frame's time keeps the speed independent of the frame rate: 45 degrees per
  // second over a 1/60 second frame is a turn of 0.75 degrees.
  void Update() override { transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f}); }
};

// Creates a drawn box in the current scene, with `half` as its half extents around `position`.
// Each call makes its own material, so a later change to one block's colour leaves the others
// alone. Physics is left to the caller, since only the falling block needs a body.
GameObject& AddBlock(const char* name, glm::vec3 position, glm::vec3 half, glm::vec4 colour) {
  GameObject& object = Scene::current().CreateGameObject(name);
  object.transform().SetPosition(position);
  object.AddComponent<MeshFilter>().SetSharedMesh(Primitives::Box(glm::vec3(0.0f), half));
  auto material = std::make_shared<Material>();
  material->SetColor(colour);
  object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return object;
}

RectTransform& AddRect(const char* name, Transform& parent, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
  GameObject& object = Scene::current().CreateGameObject(name);
  object.transform().SetParent(&parent, false);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return rect;
}

// Adds text centred in its parent. The anchors span the whole parent and the size adds nothing to
// that, so the label takes the parent's rectangle.
Text& AddLabel(Transform& parent, const char* text, int fontSize) {
  RectTransform& rect = AddRect("Label", parent, {0, 0}, {1, 1}, {0, 0});
  Text& label = rect.gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.horizontal = HorizontalAlign::Center;
  label.vertical = VerticalAlign::Middle;
  // The label covers the control it names, so it must not take the pointer: a click on the words
  // has to reach the button beneath.
  label.raycastTarget = false;
  return label;
}

// Pointers to the scene objects the interface and the final report need. They own nothing and are
// usable only while those objects exist.
struct World {
  GameObject* fallingBlock;
  Spinner* spinner;
  AudioSource* click;
};

World BuildWorld(PhysicsWorld& physics) {
  GameObject& camera = Scene::current().CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 1.0f, -7.0f});
  camera.AddComponent<Camera>().backgroundColor = {0.16f, 0.18f, 0.22f, 1.0f};
  AudioSource& click = camera.AddComponent<AudioSource>();
  click.clip = MakeClick();
  GameObject& light = Scene::current().CreateGameObject("Light");
  light.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
  light.AddComponent<Light>();

  Spinner& spinner =
      AddBlock("Turning block", {-0.9f, 1.2f, 0.0f}, {0.5f, 1.2f, 0.5f}, {0.85f, 0.3f, 0.2f, 1.0f})
          .AddComponent<Spinner>();
  // The box is 0.05 thick on either side of its centre, so a centre at -1.05 puts its top face at
  // -1, the same height the physics ground gets below.
  AddBlock("Ground", {0.0f, kGround - 0.05f, 0.0f}, {4.0f, 0.05f, 2.0f}, {0.5f, 0.45f, 0.4f, 1.0f});
  physics.SetGround(kGround);

  GameObject& falling =
      AddBlock("Falling block", kDropPoint, glm::vec3(0.4f), {0.3f, 0.6f, 0.9f, 1.0f});
  // The collider shares the mesh that AddBlock gave the filter, so the block collides with the
  // shape that is drawn. The lookup relies on AddBlock having added that filter.
  falling.AddComponent<MeshCollider>().SetSharedMesh(
      falling.GetComponent<MeshFilter>()->sharedMesh());
  falling.AddComponent<Rigidbody>();

  GameObject& sparks = Scene::current().CreateGameObject("Sparks");
  // The turning block's top is at 1.2 + 1.2 = 2.4, so the sparks start just above it.
  sparks.transform().SetPosition({-0.9f, 2.5f, 0.0f});
  sparks.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens along local +z
  ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
  system.main.startLifetime = {0.8f, 1.4f};
  system.main.startSpeed = {1.5f, 2.5f};
  system.main.startSize = {0.08f, 0.16f};
  system.main.startColor = {{1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.5f, 0.1f, 1.0f}};
  system.main.gravityModifier = 0.4f;
  system.main.simulationSpace = SimulationSpace::World;
  // With lifetimes of 0.8 to 1.4 seconds, 60 sparks a second keep roughly 48 to 84 alive once the
  // stream is steady.
  system.emission.rateOverTime = 60.0f;
  system.shape.angle = 20.0f;
  system.shape.radius = 0.2f;
  sparks.AddComponent<ParticleSystemRenderer>().SetSharedMaterial(
      std::make_shared<Material>("Particles"));
  return {&falling, &spinner, &click};
}

// Builds the title, the button and the slider, and wires them to the world. The listeners keep
// pointers and a reference to the objects passed in, so these must live as long as the controls
// can fire. The block must already have its Rigidbody.
void BuildInterface(GameObject& fallingBlock, Spinner& spinner, AudioSource& click) {
  GameObject& root = Scene::current().CreateGameObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  Transform& canvas = root.transform();

  Text& title = AddLabel(AddRect("Title", canvas, {0, 1}, {1, 1}, {0, 160}, {0, -100}).transform(),
                         "Engine sample", 72);
  title.color = {1.0f, 1.0f, 1.0f, 0.9f};

  RectTransform& buttonRect = AddRect("Drop", canvas, {0.5f, 0}, {0.5f, 0}, {520, 140}, {0, 130});
  Image& buttonImage = buttonRect.gameObject().AddComponent<Image>();
  buttonImage.shape = ImageShape::RoundedRectangle;
  buttonImage.cornerRadius = 40.0f;
  buttonImage.color = {0.25f, 0.55f, 0.35f, 1.0f};
  Button& button = buttonRect.gameObject().AddComponent<Button>();
  AddLabel(buttonRect.transform(), "Drop it again", 56);
  Rigidbody* body = fallingBlock.GetComponent<Rigidbody>();
  Transform* blockTransform = &fallingBlock.transform();
  // Capturing `click` by reference binds to the AudioSource itself, not to this function's
  // parameter, so the listener stays valid after the function returns.
  button.onClick.AddListener([body, blockTransform, &click] {
    blockTransform->SetPosition(kDropPoint);
    // Without this the block would start its new fall with the speed it had when the button was
    // pressed. Its orientation is kept, and the spin set next makes it tumble.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity({1.0f, 0.5f, 0.0f});
    click.Play();
  });

  RectTransform& sliderRect = AddRect("Speed", canvas, {0.5f, 0}, {0.5f, 0}, {800, 50}, {0, 300});
  Image& track = sliderRect.gameObject().AddComponent<Image>();
  track.shape = ImageShape::RoundedRectangle;
  track.cornerRadius = 25.0f;
  track.color = {0.3f, 0.3f, 0.35f, 1.0f};
  Slider& slider = sliderRect.gameObject().AddComponent<Slider>();
  RectTransform& fill = AddRect("Fill", sliderRect.transform(), {0, 0}, {0, 1}, {0, 0});
  fill.gameObject().AddComponent<Image>().color = {0.9f, 0.6f, 0.2f, 1.0f};
  // The height adds 40 to the track's 50, which makes the knob 90 by 90, a true circle that stands
  // out above and below the track.
  RectTransform& handle = AddRect("Handle", sliderRect.transform(), {0, 0}, {0, 1}, {90, 40});
  Image& knob = handle.gameObject().AddComponent<Image>();
  knob.shape = ImageShape::Circle;
  slider.fillRect = fill;
  slider.handleRect = handle;
  slider.minValue = 0.0f;
  slider.maxValue = 360.0f;
  slider.wholeNumbers = true;
  // Shows the spinner's current speed, 45 by default, without raising a change. The range is set
  // first, so the value already lies within it.
  slider.SetValueWithoutNotify(spinner.degreesPerSecond);
  Spinner* turning = &spinner;
  slider.onValueChanged.AddListener([turning](float value) { turning->degreesPerSecond = value; });
}

struct Arguments {
  Runtime::Mode mode = Runtime::Mode::Windowed;
  std::string screenshot;
  int frames = 0;  // 0: until the window is closed
  // Tells a given seed of 0 from no seed at all.
  bool seeded = false;
  std::uint64_t seed = 0;
};

// Succeeds only when the whole text is a number that fits T: "60" passes, while "60x", an empty
// text and an overflowing value fail.
template <class T>
bool ParseNumber(std::string_view text, T& into) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
  return error == std::errc() && end == text.data() + text.size();
}

// Reads the options in any order; of several modes the last one wins. An unknown option, or one
// whose value is missing at the end of the line, falls through to the failing branch.
bool Parse(int argc, char** argv, Arguments& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      out.mode = Runtime::Mode::Headless;
    } else if (arg == "--offscreen") {
      out.mode = Runtime::Mode::Offscreen;
    } else if (arg == "--screenshot" && hasValue) {
      out.screenshot = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      // Zero is refused here because it stands for running until the window is closed.
      if (!ParseNumber(argv[++i], out.frames) || out.frames < 1)
        return false;
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber(argv[++i], out.seed))
        return false;
      out.seeded = true;
    } else {
      return false;
    }
  }
  // A screenshot needs a last frame to save, so it gets a limit of 60 if none was given. Doing
  // this after the loop lets the options come in either order.
  if (!out.screenshot.empty() && out.frames == 0)
    out.frames = 60;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: %s [--headless | --offscreen] [--screenshot file.png] [--frames N] "
                 "[--seed N]\n",
                 argv[0]);
    return 2;
  }
  // The seed is set before the scene is built, so nothing the scene draws at random comes ahead of
  // it.
  if (args.seeded)
    Random::SetSeed(args.seed);
  // The runtime comes first because the world is built with its physics.
  Runtime runtime({.mode = args.mode, .title = "Engine sample"});
  Time::SetTargetFrameRate(60);
  const World world = BuildWorld(runtime.physics());
  BuildInterface(*world.fallingBlock, *world.spinner, *world.click);

  if (args.frames == 0) {
    runtime.Run();
    return 0;
  }
  // Stops one frame short so that the capture can be requested before the last one: with 60
  // frames, 59 run here and the 60th is saved. With one frame this steps zero times.
  runtime.Step(args.frames - 1);
  if (!args.screenshot.empty()) {
    if (runtime.headless()) {
      std::fprintf(stderr, "no window: nothing to capture\n");
      return 1;
    }
    runtime.CaptureNextFrame(args.screenshot);
  }
  runtime.Step(1);
  // The result is known only after the last step, so a failed capture is reported here and turns
  // into exit code 1.
  if (!args.screenshot.empty() && !runtime.captured()) {
    std::fprintf(stderr, "the screenshot %s was not written\n", args.screenshot.c_str());
    return 1;
  }
  std::printf("%d frames, block at height %.2f\n", Time::frameCount(),
              static_cast<double>(world.fallingBlock->transform().position().y));
  return 0;
}
