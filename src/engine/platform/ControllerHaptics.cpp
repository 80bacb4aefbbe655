/*
 * Plays haptic impacts as rumble through SDL. Install starts the controller subsystem and hands
 * the single backend object to Haptics; its destructor undoes that start. Play goes through
 * IsSupported, which calls Refresh, so each use first drops a lost controller and looks for
 * another.
 */
#include "engine/platform/ControllerHaptics.h"

#include <SDL.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace engine {

namespace {

SDL_GameController* AsController(void* controller) {
  return static_cast<SDL_GameController*>(controller);
}

}  // namespace

bool ControllerHaptics::Install() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("Haptics: no game controller support ({}); haptics stay unsupported",
                 SDL_GetError());
    return false;
  }
  // Refresh() updates the controllers itself, so their events would only pile up unread.
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
  // The constructor is private, so std::make_unique could not reach it.
  Haptics::SetBackend(std::unique_ptr<HapticsBackend>(new ControllerHaptics()));
  return true;
}

ControllerHaptics::~ControllerHaptics() {
  // The controller has to be closed before its subsystem is shut down.
  if (controller_ != nullptr) {
    SDL_GameControllerClose(AsController(controller_));
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // SDL is shut down entirely only when no other part of the program still has a subsystem
  // running.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

void ControllerHaptics::Refresh() const {
  // Attachment is only current after an update, so this must come before the check below.
  SDL_GameControllerUpdate();
  if (controller_ != nullptr && SDL_GameControllerGetAttached(AsController(controller_)) == 0) {
    Log::Info("Haptics: controller disconnected");
    SDL_GameControllerClose(AsController(controller_));
    controller_ = nullptr;
  }
  if (controller_ != nullptr) {
    return;
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_IsGameController(i) == SDL_FALSE) {
      continue;
    }
    if (SDL_GameController* opened = SDL_GameControllerOpen(i); opened != nullptr) {
      controller_ = opened;
      Log::Info("Haptics: rumble on controller \"{}\"", SDL_GameControllerName(opened));
      return;
    }
  }
}

bool ControllerHaptics::IsSupported() const {
  Refresh();
  return controller_ != nullptr && SDL_GameControllerHasRumble(AsController(controller_));
}

void ControllerHaptics::Play(HapticImpact impact) {
  if (!IsSupported()) {
    return;
  }
  const bool light = impact == HapticImpact::Light;
  // Light runs the high-frequency motor alone at 0x4000 for 25 ms; any other impact runs both at
  // 0xA000 for 45 ms.
  const auto strength = static_cast<Uint16>(light ? kLightStrength : kMediumStrength);
  // The low-frequency motor gives the weight; a light tick leaves it out.
  const Uint16 low = light ? Uint16{0} : strength;
  SDL_GameControllerRumble(AsController(controller_), low, strength,
                           light ? kLightMilliseconds : kMediumMilliseconds);
}

}  // namespace engine
