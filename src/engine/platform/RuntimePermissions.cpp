/*
 * Answers permission queries from a map read from a small text file, and puts open questions to an
 * installed prompt. Request looks at the state first: a settled one goes straight to the callback,
 * otherwise the prompt receives a one-shot answer function that stores the result through SetState
 * and then calls back. SetState writes the whole file anew from the map. One mutex guards the map
 * and another the two hooks; neither is held while a prompt, settings page or callback runs, so
 * those may call this class again.
 */
#include "engine/platform/RuntimePermissions.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/StateFile.h"

namespace engine {

namespace {

std::mutex hooksMutex;
RuntimePermissions::Prompt prompt;
std::function<void()> settingsPage;

using States = std::map<std::string, PermissionState, std::less<>>;

// The answers of the file in the current data folder, read once per folder.
struct Remembered {
  std::mutex mutex;
  std::filesystem::path file;
  States states;
};

Remembered& TheRemembered() {
  static Remembered remembered;
  return remembered;
}

const StateFile& TheFile() {
  static const StateFile file{RuntimePermissions::kFileName};
  return file;
}

// Gives up at the first bad line, so a file is taken whole or not at all. Empty text gives an
// empty map, and a repeated name keeps its last digit.
std::optional<States> Parse(std::string_view text) {
  States states;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::size_t space = line.rfind(' ');
    // The last space splits the line, so a name may itself hold spaces. A name must stand before
    // it and exactly one character after it: in "CAMERA 2" the space is at 6 and the size is 8.
    if (space == 0 || space == std::string_view::npos || space + 2 != line.size()) {
      return std::nullopt;
    }
    const char digit = line.back();
    // 0 would be NotRequested, which SetState does not write: it erases the entry instead.
    if (digit < '1' || digit > '3') {
      return std::nullopt;
    }
    states[std::string(line.substr(0, space))] = static_cast<PermissionState>(digit - '0');
  }
  return states;
}

// Brings the remembered answers in line with the current data folder; the caller holds the lock.
States& Load(Remembered& remembered) {
  std::filesystem::path file = TheFile().path();
  // The path is the cache key: the file is read again only after the data folder changes, and a
  // missing one leaves the map empty.
  if (file != remembered.file) {
    remembered.file = std::move(file);
    remembered.states.clear();
    if (const std::optional<std::string> text = TheFile().Read()) {
      if (std::optional<States> parsed = Parse(*text)) {
        remembered.states = std::move(*parsed);
      } else {
        Log::Warning("RuntimePermissions: {} is damaged; every permission reads as not asked",
                     remembered.file.string());
      }
    }
  }
  return remembered.states;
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
  Remembered& remembered = TheRemembered();
  std::lock_guard lock(remembered.mutex);
  const States& states = Load(remembered);
  const auto it = states.find(permission);
  return it != states.end() ? it->second : PermissionState::NotRequested;
}

bool RuntimePermissions::IsGranted(std::string_view permission) {
  return state(permission) == PermissionState::Granted;
}

bool RuntimePermissions::ShouldShowRequestRationale(std::string_view permission) {
  const PermissionState current = state(permission);
  return current != PermissionState::Granted && current != PermissionState::DeniedDontAskAgain;
}

void RuntimePermissions::SetState(std::string_view permission, PermissionState newState) {
  // A newline would split the record in two, and an empty name would give a line that makes Parse
  // reject the whole file.
  if (permission.empty() || permission.find('\n') != std::string_view::npos) {
    Log::Error("RuntimePermissions::SetState: '{}' is no permission name", permission);
    return;
  }
  Remembered& remembered = TheRemembered();
  std::lock_guard lock(remembered.mutex);
  States& states = Load(remembered);
  if (newState == PermissionState::NotRequested) {
    if (const auto it = states.find(permission); it != states.end()) {
      states.erase(it);
    }
  } else {
    states[std::string(permission)] = newState;
  }
  std::string text;
  for (const auto& [name, stored] : states) {
    text += name;
    text += ' ';
    text += static_cast<char>('0' + static_cast<int>(stored));
    text += '\n';
  }
  TheFile().Write(text);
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
    // Copied under the lock and called after its release, so a prompt may itself call SetPrompt
    // without deadlock.
    std::lock_guard lock(hooksMutex);
    ask = prompt;
  }
  // The answer function can be copied, so the flag is shared to make all copies count as one. The
  // name is copied too, since an answer may come after the caller's string is gone.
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
    // Takes the same path as a prompted answer, so this grant is also stored.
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
