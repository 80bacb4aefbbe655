#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A control the pointer can press and the event system can select: the base of Button, Toggle
// and Slider. Only an interactable control on an active object with the component enabled reacts
// to the pointer and becomes the selection when pressed.
//
// The target graphic (the graphic on the same object when none is set) is tinted by the state:
// pressedColor while the pointer holds the control, disabledColor while it is not interactable.
class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // The pointer went down on this control and has not come up yet.
  bool IsPressed() const;

 protected:
  friend class UiSystem;

  // Pointer points are in canvas units. Only called while interactable.
  virtual void OnPointerDown(glm::vec2 canvasPoint) { (void)canvasPoint; }
  virtual void OnDrag(glm::vec2 canvasPoint) { (void)canvasPoint; }
  // overSelf: the pointer came up over this control, which makes the press a click.
  virtual void OnPointerUp(bool overSelf) { (void)overSelf; }
  // Brings what the control shows in line with its state; the UI pass calls it before placing
  // the control's children.
  virtual void Refresh();
};

}  // namespace engine
