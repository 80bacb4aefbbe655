/*
 * Brings up the devices of one run in the constructor and takes them down in the destructor. The
 * window is tried first because its outcome settles mode_, and audio, haptics and the permission
 * prompt follow the settled mode. Run and Step only turn the loop; drawing happens in EndFrame,
 * which the loop reaches through the static render hook and currentRuntime.
 */
#include "engine/runtime/Runtime.h"

#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Assert.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/RealtimeDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/FxWorld.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/ControllerHaptics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/WindowInputSource.h"
#include "engine/ui/PermissionDialog.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Set on construction and cleared as the last step of destruction, so current() still answers
// while the scene is being cleared.
Runtime* currentRuntime = nullptr;

}  // namespace

Runtime::Runtime() : Runtime(Options{}) {}

// The renderer object exists in every mode, so renderer() can always return a reference; it is
// initialized only once a window has opened.
Runtime::Runtime(const Options& options)
    : mode_(options.mode), renderer_(std::make_unique<Renderer>()) {
  ENGINE_ASSERT(currentRuntime == nullptr, "Runtime: only one runtime may live at a time");
  currentRuntime = this;
  if (mode_ != Mode::Headless) {
    OpenWindow(options);
  }

  // Saved before either branch overwrites it, so the destructor can put the audio mode back.
  wasAudioHeadless_ = AudioDevice::headless();
  if (mode_ == Mode::Windowed) {
    AudioDevice::SetHeadless(false);
    // Without a sound card the device logs once and stays silent; the game runs the same.
    audioOpened_ = AudioDevice::Instance().Open();
    hapticsInstalled_ = ControllerHaptics::Install();
    previousPrompt_ = PermissionDialog::Install();
  } else {
    AudioDevice::SetHeadless(true);
  }

  physics_ = std::make_unique<PhysicsWorld>();
  Loop::SetRenderHook(&Runtime::RenderHook);
}

void Runtime::OpenWindow(const Options& options) {
  const bool offscreen = mode_ == Mode::Offscreen;
  WindowOptions windowOptions;
  windowOptions.title = options.title;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.gles = options.gles;
  // Offscreen frames are never shown, so they must not wait for a display refresh.
  windowOptions.vsync = options.vsync && !offscreen;
  windowOptions.samples = options.samples;
  windowOptions.hidden = offscreen;
  window_ = Window::Create(windowOptions);
  if (!window_) {
    Log::Warning("Runtime: no window; running headless");
    // The constructor reads mode_ again after this, so a failed window also keeps audio, haptics
    // and the prompt out.
    mode_ = Mode::Headless;
    return;
  }
  if (!renderer_->Initialize(window_->gles())) {
    return;  // logged; the window stays, frames draw nothing
  }
  if (offscreen) {
    target_ = std::make_unique<RenderTexture>();
    if (!target_->Create(options.width, options.height, options.samples)) {
      Log::Warning("Runtime: no {}x{} offscreen target; frames draw nothing", options.width,
                   options.height);
      // Without a target, ReadFrame returns false and EndFrame skips drawing.
      target_.reset();
    }
  } else {
    input_ = std::make_unique<WindowInputSource>(window_.get());
    previousInput_ = Input::SetSource(input_.get());
  }
}

Runtime::~Runtime() {
  // Unhooked first, so no frame can be drawn from half-destroyed devices.
  Loop::SetRenderHook(nullptr);
  if (mode_ == Mode::Windowed) {
    RuntimePermissions::SetPrompt(std::move(previousPrompt_));
  }
  if (hapticsInstalled_) {
    Haptics::SetBackend(nullptr);
  }
  // Input gets its former source back before this one is destroyed, and the source goes before the
  // window it points to.
  if (input_) {
    Input::SetSource(previousInput_);
    input_.reset();
  }
  Scene::current().Clear();
  physics_.reset();
  if (audioOpened_) {
    AudioDevice::Instance().Close();
  }
  AudioDevice::SetHeadless(wasAudioHeadless_);
  // GL objects go while the context that made them is still alive.
  target_.reset();
  renderer_.reset();
  window_.reset();
  currentRuntime = nullptr;
}

Runtime* Runtime::current() noexcept {
  return currentRuntime;
}

glm::ivec2 Runtime::pixelSize() const {
  if (target_) {
    return {target_->width(), target_->height()};
  }
  if (window_) {
    return window_->drawableSize();
  }
  return {Input::screenWidth(), Input::screenHeight()};
}

void Runtime::Run() {
  RealtimeDriver().Run();
}

// Quit is checked before each frame, so fewer than the requested frames may run; zero or a
// negative count runs none.
void Runtime::Step(int frames, double frameSeconds) {
  HeadlessDriver driver(frameSeconds);
  for (int i = 0; i < frames && !Loop::quitRequested(); ++i) {
    driver.Step();
  }
}

// Holds one request: a second call before the next drawn frame replaces the path of the first.
void Runtime::CaptureNextFrame(std::string path) {
  capturePath_ = std::move(path);
  captured_ = false;
}

bool Runtime::ReadFrame(PixelBuffer& out) const {
  if (!target_) {
    return false;
  }
  target_->ReadPixels(out);
  return true;
}

void Runtime::RenderHook() {
  if (currentRuntime != nullptr) {
    currentRuntime->EndFrame();
  }
}

// Audio advances and quit is checked even when nothing is drawn, so a headless run also ends on
// App::Quit.
void Runtime::EndFrame() {
  AudioDevice::Update(Time::unscaledDeltaTime());
  if (renderer_->active() && (target_ || mode_ == Mode::Windowed)) {
    const glm::ivec2 size = pixelSize();
    // The particles follow the UI, which claims those it draws inside its model views.
    RenderWorld::Render(*renderer_, size.x, size.y, target_.get(), [](Renderer& renderer) {
      UiSystem::Draw(renderer);
      FxWorld::Submit(renderer);
    });
    // The back buffer has to be read before the swap, after which its contents are undefined.
    if (!capturePath_.empty()) {
      PixelBuffer pixels;
      const bool read =
          target_ ? ReadFrame(pixels) : renderer_->ReadBackBuffer(size.x, size.y, pixels);
      captured_ = read && pixels.SavePng(capturePath_);
      if (!captured_) {
        Log::Error("Runtime: could not write the screenshot {}", capturePath_);
      }
      // Cleared on failure too, so a bad path is tried once and not on every frame.
      capturePath_.clear();
    }
    if (!target_) {
      window_->SwapBuffers();
    }
    ++presentedFrames_;
  }
  if (App::quitRequested()) {
    Loop::RequestQuit();
  }
}

}  // namespace engine
