#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

struct WindowOptions {
  std::string title = "Pencils";
  int width = 540;  // portrait phone proportions by default
  int height = 960;
  bool fullscreen = false;
  bool gles = false;  // GLES 3.0 instead of desktop GL 3.3 core
  bool vsync = true;
  int samples = 4;  // multisampling of the back buffer; 0 for none
  // Offscreen: the window is never shown; draw into a RenderTexture and read it back.
  bool hidden = false;
};

// The desktop window with its GL context (SDL2). Create() returns null, with a logged reason,
// when there is no display or no suitable context; callers then run headless.
class Window {
 public:
  static std::unique_ptr<Window> Create(const WindowOptions& options = {});

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Size in screen coordinates, and in pixels (larger on high-DPI screens).
  glm::ivec2 size() const;
  glm::ivec2 drawableSize() const;
  bool gles() const { return gles_; }
  bool hidden() const { return hidden_; }

  void SetFullscreen(bool fullscreen);
  void SwapBuffers();

  // Handles the window's own events (close, focus, resize) and hands pointer, touch and key
  // events to the input source attached to the window. Call once per frame.
  void PollEvents();
  bool quitRequested() const { return quitRequested_; }
  bool focused() const { return focused_; }

  // The SDL window, for the input backend (an SDL_Window*).
  void* nativeHandle() const { return window_; }

 private:
  Window() = default;

  void* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool hidden_ = false;
  bool quitRequested_ = false;
  bool focused_ = true;
};

}  // namespace engine
