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
//
// While pressed, the control's graphics and every graphic under it are drawn shrunk to
// pressedScale about the centre of its rectangle: in kPressSeconds, easing out, and back in
// kReleaseSeconds with a slight overshoot once released (or no longer interactable). Only the
// drawing shrinks; the rectangles that catch the pointer keep their size, so a press near the edge
// stays on the control and a release anywhere in its rectangle still clicks. UiSystem's reduced
// motion keeps the size and leaves the tint.
class Selectable : public Behaviour {
 public:
  static constexpr float kPressSeconds = 0.08f;
  static constexpr float kReleaseSeconds = 0.16f;

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // 1 keeps the control's size when pressed.
  float pressedScale = 1.0f;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // The pointer went down on this control and has not come up yet.
  bool IsPressed() const;
  // The scale its visuals are drawn at now, for the press as the last UI pass saw it.
  float pressScale() const;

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

 private:
  // Starts the shrink or the spring back when the press the control shows has changed.
  void FollowPress();

  bool showsPress_ = false;
  float pressFrom_ = 1.0f;       // the scale drawn when the press last changed
  double pressChangedAt_ = 0.0;  // unscaled time
};

}  // namespace engine
