/*
 * Drives a whole Runtime from construction to teardown and checks what it leaves in the engine's
 * shared state: the current Scene and PhysicsWorld, the frame count, the quit request and the
 * audio device's headless flag. Each case creates its own Runtime, because the options choose the
 * mode, then adds what it needs to Scene::current() and advances with Step for a set number of
 * frames or with Run until a quit is requested. The fixture owns the Runtime, so it is gone before
 * the base fixture tears down. Cases about drawn frames build on GpuRuntime, which asks for a
 * small 64 by 96 surface.
 */
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Cloneable.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/App.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TestMeshes.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

class RuntimeFixture : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The quit request is static state, so one left by an earlier case would still be set when
    // this case calls Run.
    App::ClearQuitRequest();
  }
  void TearDown() override {
    // The Runtime goes first, while what the base fixture set up still exists.
    runtime.reset();
    App::ClearQuitRequest();
    EngineTest::TearDown();
  }

  std::unique_ptr<Runtime> runtime;
};

// Calls App::Quit in the Update of the given frame.
class QuitAtFrame : public Cloneable<QuitAtFrame, Behaviour> {
 public:
  // Update is asked for through AddFrameCalls; DestructionWitness has no work per frame and does
  // without it.
  explicit QuitAtFrame(int frame) : frame_(frame) { AddFrameCalls(FrameCalls::Update); }

 protected:
  void Update() override {
    // Equality makes the request in that one frame only. A frame number already past when the
    // object is added would never match, and Run would get no quit from here.
    if (Time::frameCount() == frame_)
      App::Quit();
  }

 private:
  int frame_;
};

// Notes what was still alive when its object was destroyed.
class DestructionWitness : public Cloneable<DestructionWitness, Behaviour> {
 public:
  // Keeps the address of the caller's flag, so the flag must outlive the object.
  explicit DestructionWitness(bool& worldAlive) : worldAlive_(&worldAlive) {}

 protected:
  // The flag starts false in the test, so it ends true only if this ran and the physics world was
  // still there.
  void OnDestroy() override { *worldAlive_ = PhysicsWorld::current() != nullptr; }

 private:
  bool* worldAlive_;
};

using RuntimeTest = RuntimeFixture;

TEST_F(RuntimeTest, HeadlessRunsFramesWithoutAnyDevice) {
  runtime = std::make_unique<Runtime>(Runtime::Options{.mode = Runtime::Mode::Headless});
  EXPECT_TRUE(runtime->headless());
  EXPECT_EQ(runtime->window(), nullptr);
  EXPECT_FALSE(runtime->renderer().active());
  EXPECT_TRUE(AudioDevice::headless());
  EXPECT_FALSE(AudioDevice::Instance().isOpen());
  PixelBuffer pixels;
  EXPECT_FALSE(runtime->ReadFrame(pixels));

  // The frame count advances to 5 although nothing is presented, so the loop does not depend on a
  // renderer.
  runtime->Step(5, 0.02);
  EXPECT_EQ(Time::frameCount(), 5);
  EXPECT_EQ(runtime->presentedFrames(), 0);
}

// SDL's video layer keeps a session-bus allocation the leak checker reports, so this case goes
// with the Gpu* ones that run without it, although it needs no display.
using GpuRuntimeFallback = RuntimeFixture;

TEST_F(GpuRuntimeFallback, AWindowThatCannotOpenLeavesItHeadless) {
  // SDL's dummy video driver has no GL, so the window is refused as on a machine without one.
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // The value is copied before setenv, which may invalidate the pointer getenv returned. An empty
  // optional marks a variable that was not set, so it can be unset again below.
  const std::optional<std::string> saved =
      previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Must exist before the Runtime, whose constructor logs the line looked for below.
  LogCapture log;
  runtime = std::make_unique<Runtime>(Runtime::Options{.mode = Runtime::Mode::Windowed});
  // The variable belongs to the whole process, so it is put back as soon as the constructor has
  // tried for its window.
  if (saved)
    setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");

  EXPECT_TRUE(runtime->headless());
  EXPECT_EQ(runtime->window(), nullptr);
  EXPECT_TRUE(AudioDevice::headless());
  EXPECT_NE(
      std::find(log.lines().begin(), log.lines().end(), "Runtime: no window; running headless"),
      log.lines().end());
  runtime->Step(2);
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(RuntimeTest, ABodyFallsOntoTheGroundInTheFixedSteps) {
  runtime = std::make_unique<Runtime>(Runtime::Options{.mode = Runtime::Mode::Headless});
  runtime->physics().SetGround(0.0f);
  GameObject& box = Scene::current().CreateGameObject("Box");
  box.transform().SetPosition({0.0f, 2.0f, 0.0f});
  box.AddComponent<Rigidbody>();
  // The box reaches 0.5 below its origin, so at rest on the ground at 0 its origin is at y = 0.5,
  // the height expected at the end.
  box.AddComponent<MeshCollider>().SetSharedMesh(
      std::make_shared<Mesh>(test::MakeBox(glm::vec3(0.0f), glm::vec3(0.5f), false)));

  runtime->Step(10, 0.02);
  const float early = box.transform().position().y;
  EXPECT_LT(early, 2.0f);
  runtime->Step(200, 0.02);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RuntimeTest, AQuitRequestEndsTheRealtimeLoopAfterThatFrame) {
  runtime = std::make_unique<Runtime>(Runtime::Options{.mode = Runtime::Mode::Headless});
  Scene::current().CreateGameObject("Quitter").AddComponent<QuitAtFrame>(3);
  // Run returns only once a quit is requested. The frame that asks is still completed, so a
  // request in frame 3 leaves the count at 3, and the request itself stays set afterwards.
  runtime->Run();
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_TRUE(Loop::quitRequested());
}

TEST_F(RuntimeTest, TheSceneEndsBeforeThePhysicsWorld) {
  bool worldAlive = false;
  runtime = std::make_unique<Runtime>(Runtime::Options{.mode = Runtime::Mode::Headless});
  Scene::current().CreateGameObject("Witness").AddComponent<DestructionWitness>(worldAlive);
  runtime->Step(1);
  // Ending the runtime here destroys the witness, whose OnDestroy fills the flag, and lets the
  // checks below see the state left behind. The reset in TearDown then finds an empty pointer and
  // does nothing.
  runtime.reset();
  EXPECT_TRUE(worldAlive);
  EXPECT_EQ(Scene::current().rootCount(), 0);
  EXPECT_EQ(PhysicsWorld::current(), nullptr);
  EXPECT_EQ(Runtime::current(), nullptr);
}

TEST_F(RuntimeTest, HeadlessAudioIsRestoredAfterTheRun) {
  // The starting value is recorded, not assumed, since the flag is shared by the whole process.
  const bool before = AudioDevice::headless();
  runtime = std::make_unique<Runtime>(Runtime::Options{.mode = Runtime::Mode::Headless});
  runtime.reset();
  EXPECT_EQ(AudioDevice::headless(), before);
}

// Needs a display (the render label); skips without one.
class GpuRuntime : public RuntimeFixture {
 protected:
  void Open(Runtime::Mode mode) {
    // The sides differ so that a swap of width and height would show in the size checks.
    runtime = std::make_unique<Runtime>(
        Runtime::Options{.mode = mode, .width = 64, .height = 96, .vsync = false});
    if (runtime->headless())
      GTEST_SKIP() << "no display or GL context; render tests need one (./test runs Xvfb)";
  }

  // A white quad filling the middle of the view of a camera at −5 on z.
  void BuildScene() {
    GameObject& camera = Scene::current().CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.0f, -5.0f});
    camera.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    Scene::current().CreateGameObject("Light").AddComponent<Light>();
    GameObject& quad = Scene::current().CreateGameObject("Quad");
    auto mesh = std::make_shared<Mesh>();
    const std::vector<glm::vec3> vertices{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Both triangles go round the same way. The first has the edges (0, 2, 0) and (2, 2, 0), whose
    // cross product is (0, 0, -4), so it faces the camera on the negative z side, and so does the
    // second.
    const std::vector<int> triangles{0, 1, 2, 0, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    quad.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    quad.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>());
  }
};

TEST_F(GpuRuntime, OffscreenFramesDrawTheSceneAtTheRequestedSize) {
  Open(Runtime::Mode::Offscreen);
  BuildScene();
  runtime->Step(2);
  EXPECT_EQ(runtime->presentedFrames(), 2);
  EXPECT_EQ(runtime->pixelSize(), glm::ivec2(64, 96));
  PixelBuffer pixels;
  ASSERT_TRUE(runtime->ReadFrame(pixels));
  ASSERT_EQ(pixels.width, 64);
  ASSERT_EQ(pixels.height, 96);
  // Pixel (32, 48) is the middle of the 64 by 96 frame. The background has no red, so red there
  // can only come from the quad; its exact shade depends on the lighting, hence a lower bound. The
  // corner lies outside the quad and must be the background exactly.
  const glm::u8vec4 centre = pixels.At(32, 48);
  const glm::u8vec4 corner = pixels.At(1, 1);
  EXPECT_GT(centre.x, 100);  // lit quad
  EXPECT_EQ(corner, glm::u8vec4(0, 0, 255, 255));
}

TEST_F(GpuRuntime, ParticlesAreDrawnInTheFrame) {
  Open(Runtime::Mode::Offscreen);
  GameObject& camera = Scene::current().CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 0.0f, -5.0f});
  camera.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  GameObject& sparks = Scene::current().CreateGameObject("Sparks");
  ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
  // Only the Emit below may make a particle. With no speed and no shape it stays at the object's
  // origin, in the middle of the view.
  system.main.playOnAwake = false;
  system.main.startSpeed = 0.0f;
  system.main.startSize = 2.0f;
  system.main.startColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
  system.shape.type = ParticleShapeType::None;
  sparks.AddComponent<ParticleSystemRenderer>().SetSharedMaterial(
      std::make_shared<Material>("Particles"));
  system.Emit(1);
  runtime->Step(1);
  PixelBuffer pixels;
  ASSERT_TRUE(runtime->ReadFrame(pixels));
  EXPECT_GT(pixels.At(32, 48).x, 100);
  EXPECT_EQ(pixels.At(1, 1), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(GpuRuntime, AFrameCanBeCapturedToAPicture) {
  Open(Runtime::Mode::Offscreen);
  BuildScene();
  // The process id keeps test runs that overlap from writing to the same file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("runtime-capture-" + std::to_string(getpid()) + ".png");
  // Has to come before Step, as it applies to the next frame drawn; the file must be complete when
  // that Step returns.
  runtime->CaptureNextFrame(file.string());
  runtime->Step(1);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  std::filesystem::remove(file);
}

TEST_F(GpuRuntime, ClosingTheWindowEndsTheLoop) {
  Open(Runtime::Mode::Windowed);
  BuildScene();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before Run, so the first frame's event poll finds it. That frame still finishes and is
  // presented, which is why both counts are 1.
  SDL_PushEvent(&quit);
  runtime->Run();
  EXPECT_TRUE(App::quitRequested());
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_EQ(runtime->presentedFrames(), 1);
}

}  // namespace
}  // namespace engine
