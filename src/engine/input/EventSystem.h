#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The UI's selection and pointer state. The UI sets both; game code reads them.
//
// Selection: on every pointer down the UI reports the nearest selection-handling object under the
// pointer (null over empty space or a non-selectable image) and whether it can be selected
// (interactable, navigation not None). A different object clears the selection; a selectable one
// then becomes it. So a tapped button stays selected until the next press elsewhere, which is why
// the selection is no "pointer over UI" test: that is the separate per-pointer flag.
class EventSystem {
 public:
  static GameObject* currentSelectedGameObject() noexcept;
  static void SetSelectedGameObject(GameObject* selected) noexcept;

  static void PointerDown(GameObject* selectHandlerUnderPointer, bool selectable) noexcept;

  // pointerId is a finger id, or −1 for the mouse.
  static bool IsPointerOverGameObject(int pointerId = -1) noexcept;
  static void SetPointerOverUI(int pointerId, bool over) noexcept;

  static void Reset() noexcept;
};

}  // namespace engine
