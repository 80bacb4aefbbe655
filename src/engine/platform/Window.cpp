/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into the engine's own
 * input records. Create negotiates the pixel format and context, and gives back null at any step
 * it cannot do without. PollEvents then rebuilds input_ from the queue on each call, while the
 * quit request and the focus state carry over from one call to the next. Positions are converted
 * to drawable pixels on the way in, so readers of input() never deal with SDL's coordinates.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <glm/common.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

SDL_Window* AsWindow(void* window) {
  return static_cast<SDL_Window*>(window);
}

// SDL uses these attributes when it creates the window as well as the context, so they must be set
// before SDL_CreateWindow. The reset drops whatever an earlier attempt asked for. A sample count
// of 0 or 1 turns multisampling off.
void SetContextAttributes(const WindowOptions& options, int samples) {
  SDL_GL_ResetAttributes();
  if (options.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning("Window: no display ({}); running without a window", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> result(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen && !options.hidden)
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A hidden window draws into framebuffer objects, so its own buffer needs no multisampling.
  const int samples = options.hidden ? 0 : options.samples;
  SDL_Window* window = nullptr;
  // Some drivers refuse multisampled formats; a plain back buffer is better than no window.
  for (const int tried : {samples, 0}) {
    // With 4 samples asked for, the loop tries 4 and then 0. With 0 asked for, the first failure
    // already ends it, so the same format is not tried twice.
    SetContextAttributes(options, tried);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (window != nullptr || tried == 0)
      break;
  }
  if (window == nullptr) {
    Log::Warning("Window: cannot open a window ({})", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  result->window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    Log::Warning("Window: no {} context ({})", options.gles ? "GLES 3.0" : "GL 3.3 core",
                 SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  result->context_ = context;
  result->gles_ = options.gles;
  result->hidden_ = options.hidden;
  SDL_GL_MakeCurrent(window, context);
  // Missing vsync is not fatal, and it is logged only if it was asked for.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    Log::Info("Window: vsync not available ({})", SDL_GetError());
  }
  return result;
}

// The context goes before the window it was made for. Either pointer can still be null when Create
// gives up halfway.
Window::~Window() {
  if (context_ != nullptr)
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr)
    SDL_DestroyWindow(AsWindow(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL keeps helpers (the session bus link among them) until it is quit as a whole.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
    SDL_Quit();
}

glm::ivec2 Window::size() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(AsWindow(window_), &size.x, &size.y);
  return size;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(AsWindow(window_), &size.x, &size.y);
  return size;
}

// The desktop kind of fullscreen covers the screen at its current resolution instead of switching
// the video mode; 0 returns to a normal window.
void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(AsWindow(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(AsWindow(window_));
}

void Window::PollEvents() {
  // These describe a single poll, so they start empty each time. Anything the reader has not taken
  // by the next call is lost.
  input_.pointers.clear();
  input_.back = false;
  input_.focusChanged = false;
  // SDL reports the mouse in window coordinates from the top-left and fingers as 0..1 of the
  // window; the engine counts drawable pixels from the bottom-left.
  const glm::vec2 window = size();
  const glm::vec2 drawable = drawableSize();
  // The lower bound of 1 avoids a division by zero when the window reports no size.
  const glm::vec2 scale = drawable / glm::max(window, glm::vec2(1.0f));
  // For a 540 x 960 window with 1080 x 1920 drawable pixels the scale is 2, so the mouse at (100,
  // 200) becomes (200, 1920 - 400) = (200, 1520).
  const auto mouseAt = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * scale.x, drawable.y - static_cast<float>(y) * scale.y);
  };
  // Fingers need no scale, only the drawable size: (0.25, 0.25) in a 1080 x 1920 drawable becomes
  // (270, 1440).
  const auto fingerAt = [&](float x, float y) {
    return glm::vec2(x * drawable.x, (1.0f - y) * drawable.y);
  };
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        // If focus is lost and regained within one poll, focused_ ends as the last event left it,
        // but focusChanged is still set.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          focused_ = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          input_.focusChanged = true;
        }
        break;
      case SDL_KEYDOWN:
        // Repeats are skipped, so holding the key down counts as one press.
        if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0)
          input_.back = true;
        break;
      // The input layer simulates the mouse from touches itself; SDL's copies would double them.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
          // Whatever is neither left nor right is reported as 2.
          const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                             : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                       : 2;
          input_.pointers.push_back(
              {-1, button, mouseAt(event.button.x, event.button.y),
               event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up});
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
          // A move always carries button 0, whichever buttons are held; only Down and Up events
          // tell them apart.
          input_.pointers.push_back(
              {-1, 0, mouseAt(event.motion.x, event.motion.y), PointerPhase::Move});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
        input_.pointers.push_back({static_cast<int>(event.tfinger.fingerId), 0,
                                   fingerAt(event.tfinger.x, event.tfinger.y), phase});
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace engine
