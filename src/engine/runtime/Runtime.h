#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/RuntimePermissions.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

class InputSource;
class PhysicsWorld;
class Renderer;
class RenderTexture;
class Window;
class WindowInputSource;

// The engine's devices for one run of the game, owned in dependency order: the window and its
// GL context, the renderer, the audio device and the physics world. While it lives it is
// current(), the loop's render hook draws the scene, advances the audio clocks and turns a quit
// request into the end of the loop; the physics world steps in every fixed step.
//
//   Runtime runtime({.mode = Runtime::Mode::Windowed});
//   ... build the scene ...
//   runtime.Run();
//
// Headless touches no window, GL or audio device: the loop runs, rendering is skipped and audio
// is silent. A window that cannot open (no display) leaves the runtime headless, with a log line.
class Runtime {
 public:
  enum class Mode : std::uint8_t {
    Headless,
    Windowed,
    // A hidden window whose frames go into an offscreen target of width × height, for tests,
    // tools and pictures; no audio device and no window input.
    Offscreen,
  };

  struct Options {
    Mode mode = Mode::Windowed;
    std::string title = "Pencils";
    int width = 540;  // portrait phone proportions
    int height = 960;
    bool fullscreen = false;
    bool gles = false;  // GLES 3.0 instead of desktop GL 3.3 core
    bool vsync = true;
    int samples = 4;  // multisampling; 0 for none
  };

  Runtime();
  explicit Runtime(const Options& options);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  // Ends the scene first, so its audio sources and rigid bodies go before their device and world.
  ~Runtime();

  // The runtime alive now, or null.
  static Runtime* current() noexcept;

  // What it really runs as: Headless when the window could not open.
  Mode mode() const noexcept { return mode_; }
  bool headless() const noexcept { return mode_ == Mode::Headless; }
  Window* window() const noexcept { return window_.get(); }
  Renderer& renderer() const noexcept { return *renderer_; }
  PhysicsWorld& physics() const noexcept { return *physics_; }
  // The size frames are drawn at, in pixels.
  glm::ivec2 pixelSize() const;

  // Frames on the real clock, capped at Time::targetFrameRate, until quit is requested (App::Quit,
  // closing the window or Loop::RequestQuit).
  void Run();
  // Frames of a fixed real time, for headless and offscreen runs.
  void Step(int frames, double frameSeconds = 1.0 / 60.0);

  // The back buffer of the next rendered frame is written to path as PNG (before it is shown).
  void CaptureNextFrame(std::string path);
  // Whether the frame asked for by the last CaptureNextFrame has been written.
  bool captured() const noexcept { return captured_; }
  // The last offscreen frame. False unless offscreen.
  bool ReadFrame(PixelBuffer& out) const;

  // Frames drawn and shown (or drawn into the offscreen target) so far.
  int presentedFrames() const noexcept { return presentedFrames_; }

 private:
  static void RenderHook();
  void EndFrame();
  void OpenWindow(const Options& options);

  Mode mode_;
  // Declared in dependency order, so destruction runs from the world back to the window.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderTexture> target_;
  std::unique_ptr<WindowInputSource> input_;
  InputSource* previousInput_ = nullptr;
  bool audioOpened_ = false;
  // Controller rumble and the permission dialog belong to a windowed run; both are put back as
  // they were when the runtime ends.
  bool hapticsInstalled_ = false;
  RuntimePermissions::Prompt previousPrompt_;
  bool wasAudioHeadless_ = false;
  std::unique_ptr<PhysicsWorld> physics_;

  std::string capturePath_;
  bool captured_ = false;
  int presentedFrames_ = 0;
};

}  // namespace engine
