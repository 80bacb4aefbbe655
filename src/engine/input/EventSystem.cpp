/*
 * Keeps one selected object and a list of pointer ids over UI in file-level state that all the
 * static methods share, until Reset empties both.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

Ref<GameObject> selected;
// Pointer ids over UI this frame; a handful at most.
std::vector<int> pointersOverUI;

}  // namespace

GameObject* EventSystem::currentSelectedGameObject() noexcept {
  return selected.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) noexcept {
  selected = object;
}

void EventSystem::PointerDown(GameObject* selectHandlerUnderPointer, bool selectable) noexcept {
  // Pressing the selected object again skips the clearing, so it stays selected even if it is no
  // longer selectable; a different, non-selectable object leaves nothing selected.
  if (selectHandlerUnderPointer != selected.Get()) {
    selected = nullptr;
  }
  if (selectHandlerUnderPointer != nullptr && selectable) {
    selected = selectHandlerUnderPointer;
  }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) noexcept {
  return std::find(pointersOverUI.begin(), pointersOverUI.end(), pointerId) != pointersOverUI.end();
}

void EventSystem::SetPointerOverUI(int pointerId, bool over) noexcept {
  const auto it = std::find(pointersOverUI.begin(), pointersOverUI.end(), pointerId);
  // Adding an id only when absent keeps the list free of duplicates, so one erase is enough to
  // clear the flag.
  if (over && it == pointersOverUI.end()) {
    pointersOverUI.push_back(pointerId);
  } else if (!over && it != pointersOverUI.end()) {
    pointersOverUI.erase(it);
  }
}

void EventSystem::Reset() noexcept {
  selected = nullptr;
  pointersOverUI.clear();
}

}  // namespace engine
