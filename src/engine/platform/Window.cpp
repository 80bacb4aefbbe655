#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

SDL_Window* AsWindow(void* window) {
  return static_cast<SDL_Window*>(window);
}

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
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    Log::Info("Window: vsync not available ({})", SDL_GetError());
  }
  return result;
}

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

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(AsWindow(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(AsWindow(window_));
}

void Window::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          focused_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          focused_ = false;
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
