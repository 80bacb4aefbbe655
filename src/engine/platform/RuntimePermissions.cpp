#include "engine/platform/RuntimePermissions.h"

#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {

std::mutex hooksMutex;
RuntimePermissions::Prompt prompt;
std::function<void()> settingsPage;

std::string KeyOf(std::string_view permission) {
  return std::string(RuntimePermissions::kKeyPrefix) + std::string(permission);
}

PermissionState StateFrom(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Allow:
      return PermissionState::Granted;
    case PermissionAnswer::Deny:
      return PermissionState::Denied;
    case PermissionAnswer::DenyAndDontAskAgain:
      return PermissionState::DeniedDontAskAgain;
  }
  return PermissionState::Denied;
}

}  // namespace

PermissionState RuntimePermissions::state(std::string_view permission) {
  const int stored = PreferenceStore::GetInt(KeyOf(permission), 0);
  switch (stored) {
    case static_cast<int>(PermissionState::Granted):
    case static_cast<int>(PermissionState::Denied):
    case static_cast<int>(PermissionState::DeniedDontAskAgain):
      return static_cast<PermissionState>(stored);
    default:
      return PermissionState::NotRequested;
  }
}

bool RuntimePermissions::IsGranted(std::string_view permission) {
  return state(permission) == PermissionState::Granted;
}

bool RuntimePermissions::ShouldShowRequestRationale(std::string_view permission) {
  const PermissionState current = state(permission);
  return current != PermissionState::Granted && current != PermissionState::DeniedDontAskAgain;
}

void RuntimePermissions::SetState(std::string_view permission, PermissionState newState) {
  if (newState == PermissionState::NotRequested) {
    PreferenceStore::DeleteKey(KeyOf(permission));
  } else {
    PreferenceStore::SetInt(KeyOf(permission), static_cast<int>(newState));
  }
}

void RuntimePermissions::Request(std::string_view permission, Callback callback) {
  const PermissionState current = state(permission);
  if (current == PermissionState::Granted || current == PermissionState::DeniedDontAskAgain) {
    if (callback) {
      callback(permission, current == PermissionState::Granted);
    }
    return;
  }
  Prompt ask;
  {
    std::lock_guard lock(hooksMutex);
    ask = prompt;
  }
  auto answered = std::make_shared<bool>(false);
  Answer answer = [name = std::string(permission), callback = std::move(callback),
                   answered](PermissionAnswer given) {
    if (*answered) {
      Log::Error("RuntimePermissions: {} was answered twice; the second answer is ignored", name);
      return;
    }
    *answered = true;
    const PermissionState result = StateFrom(given);
    SetState(name, result);
    if (callback) {
      callback(name, result == PermissionState::Granted);
    }
  };
  if (ask) {
    ask(permission, std::move(answer));
  } else {
    answer(PermissionAnswer::Allow);
  }
}

void RuntimePermissions::OpenAppSettings() {
  std::function<void()> page;
  {
    std::lock_guard lock(hooksMutex);
    page = settingsPage;
  }
  if (page) {
    page();
  } else {
    Log::Info("RuntimePermissions: the desktop has no settings page for this app");
  }
}

RuntimePermissions::Prompt RuntimePermissions::SetPrompt(Prompt newPrompt) {
  std::lock_guard lock(hooksMutex);
  return std::exchange(prompt, std::move(newPrompt));
}

std::function<void()> RuntimePermissions::SetSettingsPage(std::function<void()> page) {
  std::lock_guard lock(hooksMutex);
  return std::exchange(settingsPage, std::move(page));
}

}  // namespace engine
