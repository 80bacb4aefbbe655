#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/anim/Tween.h"

namespace engine {

class Camera;
class Graphic;
class Image;
class Material;
class Slider;

// Tweens of UI graphics and controls, and of what the view shows (the camera's field of view, a
// material's main colour). The component is the target, so Tweens::Kill(component) stops them
// and a tween whose component was destroyed ends quietly. Start values are read at start-up.
namespace Tweens {

// Alpha only: each update reads the current colour and replaces just its alpha, so a colour
// change made meanwhile keeps its r, g, b.
Tween Fade(Graphic& graphic, float endAlpha, float duration);
Tween Color(Graphic& graphic, glm::vec4 end, float duration);
// The end is clamped to [0, 1] here, when the tween is made.
Tween FillAmount(Image& image, float end, float duration);
// Writes through the slider's value, which clamps, rounds when whole-numbered, and notifies its
// listeners; snapping rounds each written value to a whole number (halves to even).
Tween Value(Slider& slider, float end, float duration, bool snapping = false);
// The vertical field of view, degrees.
Tween FieldOfView(Camera& camera, float end, float duration);
// The material's main colour ("_Color"), alpha only for Fade. A material is an asset, not a scene
// object, so these have no target; the tween keeps the material alive while it runs. Give it the
// renderer as target (SetTarget) to stop it with the renderer.
Tween Fade(std::shared_ptr<Material> material, float endAlpha, float duration);
Tween Color(std::shared_ptr<Material> material, glm::vec4 end, float duration);

}  // namespace Tweens
}  // namespace engine
