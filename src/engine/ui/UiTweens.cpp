/*
 * Builds tweens of a single property by handing To a getter, a setter, an end value and a
 * duration. The component versions capture a Ref and name the component as target; the material
 * versions capture the shared_ptr itself and leave the target unset.
 */
#include "engine/ui/UiTweens.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Ref.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine::Tweens {

// The tween pass checks the target before each getter or setter call, so the Refs below resolve
// whenever they are used.

Tween Fade(Graphic& graphic, float endAlpha, float duration) {
  const Ref<Graphic> g(graphic);
  return To([g] { return g.Get()->color.w; }, [g](float a) { g.Get()->color.w = a; }, endAlpha,
            duration)
      .SetTarget(graphic);
}

Tween Color(Graphic& graphic, glm::vec4 end, float duration) {
  const Ref<Graphic> g(graphic);
  // Writes all four channels, so a Fade running on the same graphic has its alpha overwritten
  // whenever this one updates after it.
  return To([g] { return g.Get()->color; }, [g](glm::vec4 c) { g.Get()->color = c; }, end, duration)
      .SetTarget(graphic);
}

Tween FillAmount(Image& image, float end, float duration) {
  const Ref<Image> i(image);
  return To([i] { return i.Get()->fillAmount(); }, [i](float v) { i.Get()->SetFillAmount(v); },
            Clamp01(end), duration)
      .SetTarget(image);
}

Tween Value(Slider& slider, float end, float duration, bool snapping) {
  const Ref<Slider> s(slider);
  // Snapping rounds only what is written, not the end passed to To: 2.4 goes to the slider as 2
  // and 2.6 as 3, and an end of 2.5 finishes at 2.
  return To([s] { return s.Get()->value(); },
            [s, snapping](float v) { s.Get()->SetValue(snapping ? Round(v) : v); }, end, duration)
      .SetTarget(slider);
}

Tween FieldOfView(Camera& camera, float end, float duration) {
  const Ref<Camera> c(camera);
  return To([c] { return c.Get()->fieldOfView; }, [c](float v) { c.Get()->fieldOfView = v; }, end,
            duration)
      .SetTarget(camera);
}

Tween Fade(std::shared_ptr<Material> material, float endAlpha, float duration) {
  return To([material] { return material->color().w; },
            [material](float a) {
              // SetColor takes the whole colour, so the current one is read back on each update to
              // leave r, g and b as they are.
              glm::vec4 c = material->color();
              c.w = a;
              material->SetColor(c);
            },
            endAlpha, duration);
}

Tween Color(std::shared_ptr<Material> material, glm::vec4 end, float duration) {
  return To([material] { return material->color(); },
            [material](glm::vec4 c) { material->SetColor(c); }, end, duration);
}

}  // namespace engine::Tweens
