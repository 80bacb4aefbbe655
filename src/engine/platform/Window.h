#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

// A mouse button or a finger, in drawable pixels with the origin at the bottom-left corner.
struct PointerEvent {
  int fingerId = -1;  // -1 for the mouse
  int button = 0;     // mouse button: 0 left, 1 right, 2 middle
  glm::vec2 position{0.0f};
  PointerPhase phase = PointerPhase::Move;
};

// What the window reported during the last PollEvents(), in the engine's terms. The input layer
// reads it once per frame.
struct WindowInput {
  std::vector<PointerEvent> pointers;
  bool back = false;  // Escape, the desktop's back key
  bool focusChanged = false;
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

  // Takes the pending events: closing the window requests quit; pointers, touches, the back key
  // and focus changes land in input(). Call once per frame.
  void PollEvents();
  const WindowInput& input() const { return input_; }
  bool quitRequested() const { return quitRequested_; }
  // False while another window has the focus; audio pauses then.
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
  WindowInput input_;
};

}  // namespace engine
